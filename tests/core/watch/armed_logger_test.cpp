// The window's logger armed with a trigger: the graphs run on every sample, the file holds
// only the rows from before the trigger to after it, with their true elapsed times.
#include <gtest/gtest.h>

#include "../logger/logger_fixture.h"
#include "watch/armed_trigger.h"

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

// Makes a sample with only the coolant temperature set. The other fields keep LiveValues'
// defaults, which is why the expected rows show 0 in their other cells.
LiveValues Coolant(float celsius) {
  LiveValues values;
  values.coolantTemp = celsius;
  return values;
}

// Arms the trigger and starts the logger with its filter. If the condition is refused, the test
// fails with ArmTrigger's error, and Start is still called with the null filter.
StartOutcome StartArmed(LoggerInFolder& r, const TriggerSettings& trigger) {
  ArmedTriggerMade made = ArmTrigger(trigger);
  EXPECT_TRUE(made.filter) << made.error;
  return r.logger.Start(kDateTime, std::move(made.filter));
}

TEST(ArmedLogger, KeepsExactlyTheRowsFromBeforeToAfterTheTrigger) {
  LoggerInFolder r;  // a row every 400 ms
  // The condition CTS>105 keeps one second before the trigger and one after, with no re-arming.
  StartArmed(r, {true, "CTS>105", 1, 1, false});
  const std::vector<float> coolant{90, 91, 92, 93, 104, 106, 107, 108, 109, 110, 111};
  std::vector<std::string> panels;
  for (const float celsius : coolant) panels.push_back(r.Tick(Coolant(celsius))->fileSize);
  // At 104 the condition has not yet passed, so the panel still shows the armed condition. The
  // next sample, 106 at index 5, is the first above 105 and fires at 5 × 400 = 2400 ms.
  EXPECT_EQ(panels[4], "Armed: CTS>105");
  EXPECT_EQ(panels[5], "Triggered at 2.4 s, File size 47 bytes");
  EXPECT_EQ(panels.back(), "Triggered at 2.4 s, File size 79 bytes");
  // The file keeps 5 rows, but all 11 samples still reach the graphs.
  EXPECT_EQ(r.logger.SampleCount(), coolant.size()) << "the graphs take every sample";

  // The trigger's row at 2400 ms, one second before it and one after.
  EXPECT_EQ(r.logger.Stop().error, std::nullopt);
  // The window around 2400 ms runs from 1400 to 3400 ms. The rows at 1600 and 2000 are kept before
  // the trigger and 2800 and 3200 after it. The row at 1200 falls before the window and 3600 after
  // it.
  EXPECT_EQ(readBytes(r.Csv()), std::string(kDefaultHeader) +
                                    "1600,0,0,93,0\r\n2000,0,0,104,0\r\n2400,0,0,106,0\r\n"
                                    "2800,0,0,107,0\r\n3200,0,0,108,0\r\n");
}

// CTS>>105 with zero windows and re-arming keeps only the rows that fire. The 106 at 800 ms rises
// from 100, and the 107 at 2000 ms rises again from 100. The 100s in between do not fire.
TEST(ArmedLogger, ReArmedRecordingsFollowEachOtherWithTheirGaps) {
  LoggerInFolder r;
  StartArmed(r, {true, "CTS>>105", 0, 0, true});
  for (const float celsius : {100, 106, 100, 100, 107, 100}) r.Tick(Coolant(celsius));
  EXPECT_EQ(r.logger.Stop().error, std::nullopt);
  EXPECT_EQ(readBytes(r.Csv()),
            std::string(kDefaultHeader) + "800,0,0,106,0\r\n2000,0,0,107,0\r\n");
}

// No sample carries a fault, so "fault" never fires. The file already in the folder keeps its
// earlier bytes, and a second Stop reports nothing changed.
TEST(ArmedLogger, ARecordingNeverTriggeredIsDroppedAtStop) {
  LoggerInFolder r;
  writeBytes(r.Csv(), "previous");
  StartArmed(r, {true, "fault", 30, 30, false});
  r.Tick(Coolant(90));
  const StopOutcome stopped = r.logger.Stop();
  EXPECT_EQ(stopped.panelText, kNotTriggeredText);
  EXPECT_EQ(stopped.error, std::nullopt);
  EXPECT_EQ(namesIn(r.folder.path()), std::set<std::string>{"kelvolog.csv"}) << "no journal left";
  EXPECT_EQ(readBytes(r.Csv()), "previous");
  EXPECT_FALSE(r.logger.Stop().changed);
}

TEST(ArmedLogger, AConditionThatIsNoneIsRefusedWithItsReason) {
  struct Case {
    const char* typed;
    const char* reason;
  };
  // The last case carries a ~3 band, which ParseCondition accepts. ArmTrigger still refuses it for
  // a trigger.
  for (const Case& c :
       {Case{"CTS>>", "the limit must be a number"}, Case{"Coolant>105", "is not a channel name"},
        Case{"", "write a channel"}, Case{"CTS>105~3", "a trigger takes none"}}) {
    const ArmedTriggerMade made = ArmTrigger({true, c.typed, 30, 30, false});
    EXPECT_EQ(made.filter, nullptr) << c.typed;
    // Every refusal starts with "Trigger: ", followed by the parser's reason.
    EXPECT_TRUE(made.error.starts_with("Trigger: ")) << made.error;
    EXPECT_NE(made.error.find(c.reason), std::string::npos) << made.error;
  }
}

}  // namespace
}  // namespace rizazovoz
