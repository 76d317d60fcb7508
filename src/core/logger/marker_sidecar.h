#pragma once
// A recording's markers beside the log just written ("kelvolog.csv.markers"). The markers
// file of the log that was replaced goes with that log to where it was kept, so that no
// markers file ever sits beside a log it does not belong to; a recording without markers
// leaves none.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "logger/marker_file.h"

namespace rizazovoz {

// `keptAs`: where the log that `logFile` replaced was kept, if one was. The error text,
// "Cannot write PATH: REASON", or nothing.
[[nodiscard]] std::optional<std::string> WriteMarkerSidecar(
    const std::filesystem::path& logFile, const std::vector<Marker>& markers,
    const std::optional<std::filesystem::path>& keptAs);

// The whole text of a markers file.
std::string MarkerFileText(const std::vector<Marker>& markers);

}  // namespace rizazovoz
