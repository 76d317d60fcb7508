#pragma once
// The logger window's settings file, read when the window is made and written when it closes.
//   LoggerSettings s = readLoggerSettings();      logger.ApplySettings(s);
//   s = logger.CurrentSettings(); s.top = ...;    if (auto e = writeLoggerSettings(s)) show(*e);
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "logger/output_folder.h"

namespace rizazovoz {

// Relative to the working directory.
inline const std::filesystem::path kLoggerSettingsPath = "bin/kelvolog.ini";

// [Trigger]: Start arms the recording instead of starting it; it begins when the condition
// (watch/value_condition.h) holds, with the seconds before it, and goes on for the seconds after.
struct TriggerSettings {
  bool on = false;                // On
  std::string condition;          // Condition, as typed: "CTS>105"
  std::int32_t preSeconds = 30;   // Pre
  std::int32_t postSeconds = 30;  // Post
  bool rearm = false;             // Rearm: arm again once a recording is done
  bool operator==(const TriggerSettings&) const = default;
};

// Seconds before and after a trigger: 0 ... kMaxTriggerSeconds.
inline constexpr std::int32_t kMaxTriggerSeconds = 3600;

struct LoggerSettings {
  std::int32_t top = 50;  // [Form]
  std::int32_t left = 50;
  bool initMax = false;                                             // opens maximised
  std::string filePath;                                             // [File] File Path
  std::array<std::string, 4> channels{"RPM", "MAP", "CTS", "IAT"};  // [Log] Ch1 ... Ch4
  std::string timeBase = "10";                                      // [Log] TimeBase
  // [File] DecimalComma: cells separated by ';' with ',' decimals, for a spreadsheet in a
  // language that writes decimals with a comma (log_lines.h).
  bool decimalComma = false;
  TriggerSettings trigger;
};

// Whatever is missing, and a position that is not a whole number, reads as its default, also
// when the file cannot be read; a missing "File Path" is the user's documents folder (the
// working directory when there is none). Stored texts are taken as they are; trigger seconds
// out of range read as their default.
LoggerSettings readLoggerSettings(const std::filesystem::path& path = kLoggerSettingsPath,
                                  const EnvironmentLookup& environment = ProcessEnvironment);

// Sets all fifteen keys and keeps everything else the file holds. The error text, naming the
// file and the reason, or nothing on success; on failure the file is left as it was.
[[nodiscard]] std::optional<std::string> writeLoggerSettings(
    const LoggerSettings& settings, const std::filesystem::path& path = kLoggerSettingsPath);

}  // namespace rizazovoz
