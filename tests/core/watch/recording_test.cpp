// A triggered recording's rows, the alarms' settings section and the markers' file.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "logger/marker_file.h"
#include "watch/alarm_settings.h"
#include "watch/triggered_recording.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;

// Rows every 100 ms from 0, the trigger firing on the rows at the given times; the elapsed
// times of the rows written.
std::vector<std::int64_t> Written(TriggerWindow window, std::int64_t until,
                                  const std::vector<std::int64_t>& firesAt,
                                  TriggeredRecording* kept = nullptr) {
  TriggeredRecording recording(window);
  std::vector<std::int64_t> written;
  for (std::int64_t t = 0; t <= until; t += 100) {
    const bool fired = std::find(firesAt.begin(), firesAt.end(), t) != firesAt.end();
    for (const TimedRow& row : recording.Offer({t, "row " + std::to_string(t)}, fired)) {
      EXPECT_EQ(row.line, "row " + std::to_string(row.elapsedMs));
      written.push_back(row.elapsedMs);
    }
  }
  if (kept) *kept = recording;
  return written;
}

TEST(TriggeredRecording, KeepsExactlyTheRowsFromBeforeToAfterTheTrigger) {
  TriggeredRecording recording({});
  EXPECT_EQ(Written({300ms, 200ms, false}, 3000, {1000}, &recording),
            (std::vector<std::int64_t>{700, 800, 900, 1000, 1100, 1200}));
  EXPECT_EQ(recording.state(), TriggeredRecording::State::kFinished);
  EXPECT_EQ(recording.lastTriggerMs(), 1000);
  // Early in the run the history is shorter than asked for; a later trigger changes nothing
  // once the recording is done.
  EXPECT_EQ(Written({300ms, 100ms, false}, 3000, {100, 2000}),
            (std::vector<std::int64_t>{0, 100, 200}));
  // Triggers while recording do not stretch it.
  EXPECT_EQ(Written({0ms, 200ms, false}, 3000, {500, 600, 700}),
            (std::vector<std::int64_t>{500, 600, 700}));
}

TEST(TriggeredRecording, ArmsAgainWithoutWritingARowTwice) {
  TriggeredRecording recording({});
  // The second trigger comes 100 ms after the first recording ended: its history holds only
  // rows not yet written.
  EXPECT_EQ(Written({300ms, 200ms, true}, 3000, {1000, 1400, 2500}, &recording),
            (std::vector<std::int64_t>{700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600,
                                       2200, 2300, 2400, 2500, 2600, 2700}));
  EXPECT_EQ(recording.triggerCount(), 3);
  EXPECT_EQ(recording.state(), TriggeredRecording::State::kArmed);
}

TEST(AlarmSettings, UnreadableValuesAreNoAlarmAndStayInTheFile) {
  IniFile file = IniFile::fromText(
      "[Alarms]\r\nAlarm1=CTS>105~3\r\nAlarm2=coolant too hot\r\nAlarm3=\r\n"
      "Alarm4=Batt Volts*10<120\r\n[Other]\r\nKey=1\r\n");
  const AlarmSettings read = ReadAlarmSettings(file);
  ASSERT_EQ(read.alarms.size(), 2u);
  EXPECT_EQ(ConditionText(read.alarms[0]), "CTS>105~3");
  EXPECT_EQ(ConditionText(read.alarms[1]), "Batt Volts*10<120");
  ASSERT_EQ(read.unreadable.size(), 1u);
  EXPECT_NE(read.unreadable[0].find("Alarm2"), std::string::npos);

  // Written back with one alarm fewer and one other: the unreadable line keeps its key.
  std::vector<ValueCondition> alarms = {*ParseCondition("RPM>6500").condition};
  EXPECT_TRUE(WriteAlarmSettings(file, alarms));
  EXPECT_EQ(file.text(),
            "[Alarms]\r\nAlarm1=RPM>6500\r\nAlarm2=coolant too hot\r\nAlarm3=\r\n"
            "Alarm4=\r\n[Other]\r\nKey=1\r\n");
  EXPECT_EQ(ReadAlarmSettings(file).alarms, alarms);

  alarms.assign(kMaxAlarms, alarms[0]);  // one key holds garbage: one alarm finds no room
  EXPECT_FALSE(WriteAlarmSettings(file, alarms));
  EXPECT_EQ(ReadAlarmSettings(file).alarms.size(), static_cast<std::size_t>(kMaxAlarms - 1));
}

TEST(MarkerFile, NotesReadBackAsWrittenAndATornLineIsSkipped) {
  const std::vector<Marker> markers = {
      {12400, ""}, {12900, "hesitated, then \"stalled\""}, {13000, "two\r\nlines"}};
  std::string text = MarkerFileHeader();
  for (const Marker& marker : markers) text += MarkerLine(marker);
  EXPECT_EQ(text,
            "Elapsed Time (ms),Note\r\n12400,\r\n12900,\"hesitated, then \"\"stalled\"\"\"\r\n"
            "13000,\"two  lines\"\r\n");
  MarkerRead read = ReadMarkers(text);
  EXPECT_EQ(read.skippedLines, 0);
  ASSERT_EQ(read.markers.size(), 3u);
  EXPECT_EQ(read.markers[1], markers[1]);
  EXPECT_EQ(read.markers[2].note, "two  lines");

  read = ReadMarkers(text + "oops,x\n13100,\"open quote\n14000,\"cut off");
  EXPECT_EQ(read.markers.size(), 3u);
  EXPECT_EQ(read.skippedLines, 3);
  EXPECT_EQ(MarkerFilePath("/logs/kelvolog.csv"), "/logs/kelvolog.csv.markers");
}

}  // namespace
}  // namespace rizazovoz
