/*
 * Reads and writes the logger's settings as an ini file through IniFile, in the Form, File, Log
 * and Trigger sections. Reading never fails: a missing or unreadable file, or an absent key,
 * leaves the LoggerSettings default in place, and trigger seconds out of range fall back to it as
 * well. Writing loads the existing file first, sets every key and then saves, but refuses any text
 * setting that holds a line break.
 */
#include "logger/logger_settings.h"

#include "settings/ini_file.h"

namespace rizazovoz {

namespace {
constexpr std::array<const char*, 4> kChannelKeys{"Ch1", "Ch2", "Ch3", "Ch4"};
}

LoggerSettings readLoggerSettings(const std::filesystem::path& path,
                                  const EnvironmentLookup& environment) {
  IniFile file;
  (void)file.load(path);  // an unreadable file reads as defaults; the write reports it
  LoggerSettings s;
  s.top = file.getInteger("Form", "Top", s.top);
  s.left = file.getInteger("Form", "Left", s.left);
  s.initMax = file.getBool("Form", "InitMax", s.initMax);
  // With no stored path, the documents folder found from the environment is used; when that is
  // missing as well, the default stays.
  if (std::optional<std::string> stored = file.getString("File", "File Path")) {
    s.filePath = std::move(*stored);
  } else if (std::optional<std::filesystem::path> documents = DocumentsFolder(environment)) {
    s.filePath = documents->string();
  }
  for (std::size_t n = 0; n < kChannelKeys.size(); ++n) {
    s.channels[n] = file.getString("Log", kChannelKeys[n], s.channels[n]);
  }
  s.timeBase = file.getString("Log", "TimeBase", s.timeBase);
  s.decimalComma = file.getBool("File", "DecimalComma", s.decimalComma);
  TriggerSettings& trigger = s.trigger;
  trigger.on = file.getBool("Trigger", "On", trigger.on);
  trigger.condition = file.getString("Trigger", "Condition", trigger.condition);
  const auto seconds = [&file](const char* key, std::int32_t fallback) {
    const std::int32_t stored = file.getInteger("Trigger", key, fallback);
    // Example: a stored Pre of -5, or one above kMaxTriggerSeconds, reads as the default instead.
    return stored >= 0 && stored <= kMaxTriggerSeconds ? stored : fallback;
  };
  trigger.preSeconds = seconds("Pre", trigger.preSeconds);
  trigger.postSeconds = seconds("Post", trigger.postSeconds);
  trigger.rearm = file.getBool("Trigger", "Rearm", trigger.rearm);
  return s;
}

std::optional<std::string> writeLoggerSettings(const LoggerSettings& settings,
                                               const std::filesystem::path& path) {
  IniFile file;
  // A load failure stops the write with its message, before any key is set.
  if (std::optional<std::string> error = file.load(path)) return error;
  // Texts come from typed input; one holding a line break would split into lines of its own.
  const auto refused = [&path](const char* key) {
    return "Cannot write " + path.string() + ": the " + key + " setting holds a line break";
  };
  file.setInteger("Form", "Top", settings.top);
  file.setInteger("Form", "Left", settings.left);
  file.setBool("Form", "InitMax", settings.initMax);
  // A refused text returns before save, so nothing at all is written to the disk.
  if (!file.setString("File", "File Path", settings.filePath)) return refused("File Path");
  file.setBool("File", "DecimalComma", settings.decimalComma);
  for (std::size_t n = 0; n < kChannelKeys.size(); ++n) {
    if (!file.setString("Log", kChannelKeys[n], settings.channels[n])) {
      return refused(kChannelKeys[n]);
    }
  }
  if (!file.setString("Log", "TimeBase", settings.timeBase)) return refused("TimeBase");
  file.setBool("Trigger", "On", settings.trigger.on);
  if (!file.setString("Trigger", "Condition", settings.trigger.condition)) {
    return refused("Condition");
  }
  file.setInteger("Trigger", "Pre", settings.trigger.preSeconds);
  file.setInteger("Trigger", "Post", settings.trigger.postSeconds);
  file.setBool("Trigger", "Rearm", settings.trigger.rearm);
  return file.save(path);
}

}  // namespace rizazovoz
