#pragma once
// The folder the program works in when the desktop menu starts it. Its settings lie in
// paths relative to the working directory (bin/kelvodash.ini, bin/kelvolog.ini), and a menu
// starts programs in the home folder or in /, where they do not belong.
#include <filesystem>
#include <optional>
#include <string>

namespace rizazovoz {

// $XDG_DATA_HOME/rizazovoz, or $HOME/.local/share/rizazovoz when XDG_DATA_HOME is unset,
// empty or relative (relative ones are to be ignored). Nothing when HOME is then needed and
// unset, empty or relative. The arguments are the variables' values, null when unset.
std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home);

// Creates `folder` and its bin/ when missing and makes it the working directory. Empty when
// done, else the reason, naming the folder.
std::string EnterDataFolder(const std::filesystem::path& folder);

}  // namespace rizazovoz
