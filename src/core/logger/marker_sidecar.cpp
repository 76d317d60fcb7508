/*
 * Writes a recording's markers beside its log. WriteMarkerSidecar first moves an existing markers
 * file to the name of the log that was kept away. It then removes the sidecar when there are no
 * markers, or replaces it whole with MarkerFileText.
 */
#include "logger/marker_sidecar.h"

#include <system_error>

#include "settings/whole_file.h"

namespace rizazovoz {

namespace fs = std::filesystem;

std::string MarkerFileText(const std::vector<Marker>& markers) {
  std::string text = MarkerFileHeader();
  for (const Marker& marker : markers) text += MarkerLine(marker);
  return text;
}

std::optional<std::string> WriteMarkerSidecar(const fs::path& logFile,
                                              const std::vector<Marker>& markers,
                                              const std::optional<fs::path>& keptAs) {
  const fs::path sidecar = MarkerFilePath(logFile);
  std::error_code error;
  if (keptAs && fs::is_regular_file(sidecar, error)) {
    fs::rename(sidecar, MarkerFilePath(*keptAs), error);
    // A failed move returns before anything is removed or written.
    if (error) return "Cannot write " + sidecar.string() + ": " + error.message();
  }
  if (markers.empty()) {
    // A sidecar that does not exist is no error here.
    fs::remove(sidecar, error);  // an older recording's, beside a log that has none
    if (error) return "Cannot write " + sidecar.string() + ": " + error.message();
    return std::nullopt;
  }
  return replaceWholeFile(sidecar, MarkerFileText(markers));
}

}  // namespace rizazovoz
