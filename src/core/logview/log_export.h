#pragma once
// A stretch of a log written out again as a log file of its own, in the convention it was
// read in: the same header (date, channel names), then the rows whose times lie in the
// stretch, with their elapsed times as recorded and each value with its column's decimals.
#include <filesystem>
#include <optional>
#include <string>

#include "logview/log_table.h"

namespace rizazovoz {

// The file's text for the rows whose times lie in [from, to].
std::string LogRangeText(const LogTable& table, double from, double to);

// Writes it to `file`, through a temporary file renamed over it, so that a failure leaves the
// previous file whole. "Cannot write PATH: REASON" on failure.
std::optional<std::string> WriteLogRange(const std::filesystem::path& file, const LogTable& table,
                                         double from, double to);

}  // namespace rizazovoz
