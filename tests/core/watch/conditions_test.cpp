// Conditions as typed, and how triggers and alarms act on a run of samples.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "watch/alarm_board.h"
#include "watch/alarm_watch.h"
#include "watch/trigger_watch.h"
#include "watch/value_condition.h"

namespace rizazovoz {
namespace {

using Kind = ValueCondition::Kind;

// Spaces around the condition are trimmed, while spaces inside a channel name such as "Batt
// Volts*10" stay. A leading + on the limit is dropped when written, and "fault" carries no channel
// or limit.
TEST(ValueCondition, ReadsWhatUsersTypeAndWritesItBack) {
  struct Case {
    const char* typed;
    ValueCondition expected;
    const char* written;
  };
  const Case cases[] = {
      {"CTS>105", {Kind::kAbove, "CTS", 105, std::nullopt}, "CTS>105"},
      {" Batt Volts*10 < 120.5 ", {Kind::kBelow, "Batt Volts*10", 120.5, std::nullopt},
       "Batt Volts*10<120.5"},
      {"RPM>>3000", {Kind::kRisesThrough, "RPM", 3000, std::nullopt}, "RPM>>3000"},
      {"STFT B1<<-5", {Kind::kFallsThrough, "STFT B1", -5, std::nullopt}, "STFT B1<<-5"},
      {"CTS>105~3", {Kind::kAbove, "CTS", 105, 3.0}, "CTS>105~3"},
      {"TPS(Volts)>+4.25", {Kind::kAbove, "TPS(Volts)", 4.25, std::nullopt}, "TPS(Volts)>4.25"},
      {"fault", {Kind::kNewFault, "", 0, std::nullopt}, "fault"},
  };
  for (const Case& c : cases) {
    const ConditionParse parse = ParseCondition(c.typed);
    ASSERT_TRUE(parse.condition) << c.typed << ": " << parse.error;
    EXPECT_EQ(*parse.condition, c.expected) << c.typed;
    EXPECT_EQ(ConditionText(*parse.condition), c.written);
    // Reading the written text back gives the same condition, so writing and reading make a round
    // trip.
    EXPECT_EQ(ParseCondition(ConditionText(*parse.condition)).condition, parse.condition);
  }
}

TEST(ValueCondition, RefusesWithTheReason) {
  struct Case {
    const char* typed;
    const char* reason;
  };
  // Channel names are case sensitive, as "cts" shows. An exponent such as 1e3 is not taken as a
  // number, and in "CTS><105" the limit left over is "<105". A ~ must be followed by a band that
  // is not negative.
  const Case cases[] = {
      {"", "a channel, > < >> or <<"},
      {"CTS=105", "a channel, > < >> or <<"},
      {">105", "a channel name must come before"},
      {"cts>105", "\"cts\" is not a channel name"},
      {"Coolant>105", "\"Coolant\" is not a channel name"},
      {"CTS>", "the limit must be a number"},
      {"CTS>hot", "the limit must be a number"},
      {"CTS>1e3", "the limit must be a number"},
      {"CTS><105", "the limit must be a number"},
      {"CTS>105~", "hysteresis"},
      {"CTS>105~-2", "hysteresis"},
      {"faults", "a channel, > < >> or <<"},
  };
  for (const Case& c : cases) {
    const ConditionParse parse = ParseCondition(c.typed);
    EXPECT_FALSE(parse.condition) << c.typed;
    EXPECT_NE(parse.error.find(c.reason), std::string::npos) << c.typed << ": " << parse.error;
  }
}

LiveValues Rpm(int rpm) {
  LiveValues values;
  values.engineSpeed = rpm;
  return values;
}

// Returns the indexes of the samples on which Offer reported a firing. A fresh watch is made on
// every call, so no state carries over from one condition to the next.
std::vector<int> FiringSamples(const char* condition, const std::vector<int>& rpms) {
  TriggerWatch watch(*ParseCondition(condition).condition);
  std::vector<int> fired;
  for (std::size_t i = 0; i < rpms.size(); ++i) {
    if (watch.Offer(Rpm(rpms[i]))) fired.push_back(static_cast<int>(i));
  }
  return fired;
}

TEST(TriggerWatch, FiresOncePerEntryIntoTheCondition) {
  const std::vector<int> rpms = {3500, 3200, 2900, 3000, 3100, 3100, 2000, 3001};
  // RPM>3000 fires at 3500 on the first sample. It fires again at 3100 after 2900 and 3000, since
  // 3000 is not above the limit. It fires a third time at 3001 after 2000.
  EXPECT_EQ(FiringSamples("RPM>3000", rpms), (std::vector<int>{0, 4, 7}));
  // RPM<3000 fires when 2900 and 2000 enter the condition. The 3000 at index 3 is not below the
  // limit.
  EXPECT_EQ(FiringSamples("RPM<3000", rpms), (std::vector<int>{2, 6}));
  // A crossing needs the sample before on the other side: the first one cannot fire, and
  // reaching the limit exactly is not yet passing it.
  EXPECT_EQ(FiringSamples("RPM>>3000", rpms), (std::vector<int>{4, 7}));
  // These fire on the falls from 3200 to 2900 and from 3100 to 2000.
  EXPECT_EQ(FiringSamples("RPM<<3000", rpms), (std::vector<int>{2, 6}));
}

// A bit set in the first sample counts as already present. A bit fires only when the sample before
// had it clear.
TEST(TriggerWatch, FaultFiresWhenANewCurrentFaultBitAppears) {
  TriggerWatch watch(*ParseCondition("fault").condition);
  LiveValues values;
  values.faultFlags = {0x01, 0, 0, 0, 0};
  EXPECT_FALSE(watch.Offer(values));  // present when armed: not new
  values.faultFlags[2] = 0xFF;        // a stored fault is no current one
  EXPECT_FALSE(watch.Offer(values));
  values.faultFlags[4] = 0x10;
  EXPECT_TRUE(watch.Offer(values));
  EXPECT_FALSE(watch.Offer(values));
  values.faultFlags[0] = 0;
  EXPECT_FALSE(watch.Offer(values));
  values.faultFlags[0] = 1;  // gone and back: it appeared again
  EXPECT_TRUE(watch.Offer(values));
}

TEST(AlarmWatch, RaisesPastTheLimitAndClearsOnlyBeyondTheBand) {
  using namespace std::chrono_literals;
  using Change = AlarmWatch::Change;
  struct Step {
    int rpm;
    Change change;
  };
  // RPM>6000~100: raised above 6000, cleared at or below 5900; a value on the limit is quiet.
  const Step steps[] = {{6000, Change::kNone},    {6001, Change::kRaised}, {5999, Change::kNone},
                        {6050, Change::kNone},    {5950, Change::kNone},   {5900, Change::kCleared},
                        {6000, Change::kNone},    {5999, Change::kNone},   {6200, Change::kRaised}};
  AlarmWatch alarm(*ParseCondition("RPM>6000~100").condition);
  const std::chrono::steady_clock::time_point start{};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(alarm.Offer(Rpm(steps[i].rpm), start + i * 100ms), steps[i].change) << i;
  }
  // raisedAt holds the time of the latest raise: step 8, at 8 × 100 ms.
  EXPECT_EQ(alarm.raisedAt(), start + 800ms);

  // Below, with the default band of 2 % of the limit: raised under 500, cleared from 510.
  AlarmWatch low(*ParseCondition("RPM<500").condition);
  EXPECT_EQ(low.Offer(Rpm(499), start), Change::kRaised);
  EXPECT_EQ(low.Offer(Rpm(509), start), Change::kNone);
  EXPECT_EQ(low.Offer(Rpm(510), start), Change::kCleared);
}

TEST(AlarmWatch, ReadsTheValueTheLogShows) {
  LiveValues values;
  values.batteryVolts = 11.9f;  // the channel writes volts times ten
  AlarmWatch battery(*ParseCondition("Batt Volts*10<120").condition);
  // The battery reads 11.9 V, and the channel's ×10 gives 119, which is below 120.
  EXPECT_EQ(battery.Offer(values, {}), AlarmWatch::Change::kRaised);
  EXPECT_NEAR(battery.lastValue(), 119, 1e-9);
}

TEST(AlarmBoard, SaysWhichAlarmsAreRaisedAndSinceWhen) {
  // With UTC as the zone, the third Offer argument prints as clock time: 3600 + 62 seconds reads
  // 01:01:02.
  setenv("TZ", "UTC", 1);
  tzset();
  AlarmBoard board;
  board.SetAlarms({*ParseCondition("RPM>6000~100").condition, *ParseCondition("fault").condition,
                   *ParseCondition("RPM<500").condition});
  const std::chrono::steady_clock::time_point now{};
  EXPECT_TRUE(board.Offer(Rpm(800), now, 0).empty());
  EXPECT_EQ(board.StatusText(), "");

  std::vector<AlarmChange> changes = board.Offer(Rpm(6500), now, 3600 + 62);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].index, 0u);
  EXPECT_TRUE(changes[0].raised);
  EXPECT_EQ(changes[0].text, "Alarm: RPM>6000~100 (now 6500)");
  // Only a raised alarm's channel counts, so CTS, which has no alarm, is false.
  EXPECT_TRUE(board.ChannelInAlarm("RPM"));
  EXPECT_FALSE(board.ChannelInAlarm("CTS"));

  LiveValues faulty = Rpm(6500);
  faulty.faultFlags[1] = 4;
  // RPM is still 6500, so its alarm stays raised with no change. The fault bit is the only new
  // change.
  changes = board.Offer(faulty, now, 3600 + 75);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "Alarm: fault");
  EXPECT_EQ(board.StatusText(), "Alarm: RPM>6000~100 since 01:01:02, fault since 01:01:15");

  // 5800 is at or below 5900, so the RPM alarm clears. The new sample has no fault bits, so the
  // fault clears too. RPM<500 stays quiet.
  changes = board.Offer(Rpm(5800), now, 3600 + 80);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].text, "Alarm over: RPM>6000~100 (now 5800)");
  EXPECT_FALSE(changes[1].raised);
  EXPECT_FALSE(board.anyRaised());
}

}  // namespace
}  // namespace rizazovoz
