/*
 * Turns the main window's settings into an INI file and back, by section and key. Reading starts
 * from the MainSettings defaults and replaces each value the file holds, pulling numbers into
 * their allowed ranges. Writing loads the current file first, changes only its own keys in memory,
 * and saves at the end. So a refused text value returns before anything reaches the disk.
 */
#include "settings/main_settings.h"

#include <algorithm>

#include "settings/ini_file.h"
#include "text/integer_text.h"
#include "text/number_format.h"

namespace rizazovoz {

MainSettings readMainSettings(const std::filesystem::path& path) {
  IniFile file;
  (void)file.load(path);  // an unreadable file reads as defaults; the write reports it
  MainSettings s;
  s.top = file.getInteger("Form", "Top", s.top);
  s.left = file.getInteger("Form", "Left", s.left);
  s.initMax = file.getBool("Form", "InitMax", s.initMax);
  if (const std::optional<std::string> baud = file.getString("Comms", "BaudRate")) {
    // Text that parseInteger rejects keeps the default; accepted text is stored as formatInteger
    // writes it back.
    if (const std::optional<std::int32_t> value = parseInteger(*baud)) {
      s.baudRate = formatInteger(*value);
    }
  }
  // Only the lower bound applies: SampleRate=20 reads as 50, and a large value is kept as is.
  s.sampleRate = std::max(file.getInteger("Comms", "SampleRate", s.sampleRate), kMinSampleRateMs);
  // Fastest counts only beside the minimum rate: Fastest=1 with SampleRate=100 reads as false.
  s.fastest = file.getBool("Comms", "Fastest", false) && s.sampleRate == kMinSampleRateMs;
  // For example, GuardGapMs=5000 reads as 1000, and a negative value reads as 0.
  s.guardGapMs = std::clamp(file.getInteger("Comms", "GuardGapMs", s.guardGapMs), kMinGuardGapMs,
                            kMaxGuardGapMs);
  s.answerTimeoutMs = std::clamp(file.getInteger("Comms", "AnswerTimeoutMs", s.answerTimeoutMs),
                                 kMinAnswerTimeoutMs, kMaxAnswerTimeoutMs);
  s.display.tempUnits = file.getString("Display", "TempUnits", s.display.tempUnits);
  s.display.speedUnits = file.getString("Display", "SpeedUnits", s.display.speedUnits);
  s.display.mpgDial = file.getString("Display", "MPGDial", s.display.mpgDial);
  s.display.flowRate = file.getInteger("InjFlow", "FlowRate", s.display.flowRate);
  return s;
}

std::optional<std::string> writeMainSettings(const MainSettings& settings,
                                             const std::filesystem::path& path) {
  IniFile file;
  // Unlike the read, a load failure stops here, so a file that cannot be read is never replaced by
  // one holding only these keys.
  if (std::optional<std::string> error = file.load(path)) return error;
  // Texts come from typed input; one holding a line break would split into lines of its own.
  const auto refused = [&path](const char* key) {
    return "Cannot write " + path.string() + ": the " + key + " setting holds a line break";
  };
  file.setInteger("Form", "Top", settings.top);
  file.setInteger("Form", "Left", settings.left);
  file.setBool("Form", "InitMax", settings.initMax);
  if (!file.setString("Comms", "BaudRate", settings.baudRate)) return refused("BaudRate");
  // Fastest is saved as SampleRate=50 so that the read rule for Fastest accepts it again.
  file.setInteger("Comms", "SampleRate", settings.fastest ? kMinSampleRateMs : settings.sampleRate);
  // The fastest sampling's keys appear once it has been used or tuned: a file of a user who
  // never did stays as the interval-only program writes it.
  const MainSettings defaults;
  // Once Fastest is in the file, it keeps being written, so turning fastest off later stores
  // Fastest=0 instead of leaving a stale 1.
  const bool fastKeysWanted = settings.fastest || settings.guardGapMs != defaults.guardGapMs ||
                              settings.answerTimeoutMs != defaults.answerTimeoutMs ||
                              file.getString("Comms", "Fastest").has_value();
  if (fastKeysWanted) {
    file.setBool("Comms", "Fastest", settings.fastest);
    file.setInteger("Comms", "GuardGapMs", settings.guardGapMs);
    file.setInteger("Comms", "AnswerTimeoutMs", settings.answerTimeoutMs);
  }
  const DisplaySettings& display = settings.display;
  // Returning here skips the save, so the keys already set never reach the disk.
  if (!file.setString("Display", "TempUnits", display.tempUnits)) return refused("TempUnits");
  if (!file.setString("Display", "SpeedUnits", display.speedUnits)) return refused("SpeedUnits");
  if (!file.setString("Display", "MPGDial", display.mpgDial)) return refused("MPGDial");
  file.setInteger("InjFlow", "FlowRate", display.flowRate);
  return file.save(path);
}

}  // namespace rizazovoz
