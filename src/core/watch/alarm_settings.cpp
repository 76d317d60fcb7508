/*
 * Reads and writes the alarm conditions as the keys Alarm1 to Alarm16 of the settings file's
 * Alarms section, through ParseCondition and ConditionText. Writing loads the whole file first so
 * that everything else in it is saved back unchanged.
 */
#include "watch/alarm_settings.h"

namespace rizazovoz {
namespace {

constexpr std::string_view kSection = "Alarms";

std::string KeyOf(int number) { return "Alarm" + std::to_string(number); }

}  // namespace

AlarmSettings ReadAlarmSettings(const IniFile& file) {
  AlarmSettings settings;
  for (int n = 1; n <= kMaxAlarms; ++n) {
    const std::string value = file.getString(kSection, KeyOf(n), "");
    // Keys past kMaxAlarms are never read, and an empty or absent key is simply no alarm.
    if (value.empty()) continue;
    ConditionParse parse = ParseCondition(value);
    if (parse.condition) {
      settings.alarms.push_back(std::move(*parse.condition));
    } else {
      settings.unreadable.push_back(KeyOf(n) + ": " + parse.error);
    }
  }
  return settings;
}

bool WriteAlarmSettings(IniFile& file, const std::vector<ValueCondition>& alarms) {
  std::size_t next = 0;
  for (int n = 1; n <= kMaxAlarms; ++n) {
    const std::string value = file.getString(kSection, KeyOf(n), "");
    if (!value.empty() && !ParseCondition(value).condition) continue;  // kept as it was
    // The two-argument getString tells an absent key from an empty one, so leftover keys are
    // emptied only when they exist and no new keys are created. With Alarm2 unreadable and three
    // alarms, the alarms go to Alarm1, Alarm3 and Alarm4.
    const bool missing = !file.getString(kSection, KeyOf(n)).has_value();
    if (next < alarms.size()) {
      (void)file.setString(kSection, KeyOf(n), ConditionText(alarms[next++]));
    } else if (!missing) {
      (void)file.setString(kSection, KeyOf(n), "");
    }
  }
  return next == alarms.size();
}

AlarmSettings ReadAlarmSettingsFile(const std::filesystem::path& path) {
  IniFile file;
  if (file.load(path)) return {};
  return ReadAlarmSettings(file);
}

std::optional<std::string> WriteAlarmSettingsFile(const std::filesystem::path& path,
                                                  const std::vector<ValueCondition>& alarms) {
  IniFile file;
  if (std::optional<std::string> error = file.load(path)) return error;
  // When the alarms do not fit, the file is not saved, so it keeps its earlier alarms.
  if (!WriteAlarmSettings(file, alarms)) {
    return "Cannot write " + path.string() + ": there is no room for all the alarms (at most " +
           std::to_string(kMaxAlarms) + ")";
  }
  return file.save(path);
}

}  // namespace rizazovoz
