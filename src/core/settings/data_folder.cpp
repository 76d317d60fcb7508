/*
 * Picks the per-user data folder from the environment values passed in, and enters it after
 * creating the folder and its bin folder.
 */
#include "settings/data_folder.h"

#include <system_error>

namespace rizazovoz {
namespace {

// Only a leading / counts as absolute; null and empty values fail.
bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home) {
  if (IsAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "rizazovoz";
  if (IsAbsolute(home)) return std::filesystem::path(home) / ".local/share/rizazovoz";
  return std::nullopt;
}

std::string EnterDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // create_directories makes the folder itself along with bin. After an error, current_path is
  // skipped and the error's message is returned.
  std::filesystem::create_directories(folder / "bin", error);
  if (!error) std::filesystem::current_path(folder, error);
  if (error) return "cannot work in " + folder.string() + ": " + error.message();
  return {};
}

}  // namespace rizazovoz
