#pragma once
// The alarms kept in the settings file, in a section of their own:
//   [Alarms]
//   Alarm1=CTS>105~3
//   Alarm2=Batt Volts*10<120
// A value that is no condition is no alarm; it is reported, and it stays in the file as it
// was, since the settings are written back key by key. An empty value is no alarm either.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "watch/value_condition.h"

namespace rizazovoz {

inline constexpr int kMaxAlarms = 16;

struct AlarmSettings {
  std::vector<ValueCondition> alarms;
  std::vector<std::string> unreadable;  // "Alarm3: ...why"
};

AlarmSettings ReadAlarmSettings(const IniFile& file);

// Puts `alarms` in the Alarm keys whose values read as conditions or are empty (or missing),
// in order, and empties such keys left over; a key holding an unreadable value keeps it.
// False when there are more alarms than free keys (the rest are not written).
bool WriteAlarmSettings(IniFile& file, const std::vector<ValueCondition>& alarms);

// The same on the settings file at `path`, which keeps everything else it holds. A file that
// cannot be read gives no alarms; writing gives the error text for the user, or nothing.
AlarmSettings ReadAlarmSettingsFile(const std::filesystem::path& path);
[[nodiscard]] std::optional<std::string> WriteAlarmSettingsFile(
    const std::filesystem::path& path, const std::vector<ValueCondition>& alarms);

}  // namespace rizazovoz
