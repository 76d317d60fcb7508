/*
 * Tests ActuatorPanel, which holds the chosen actuator test and turns the user's entry into either
 * an ActuatorCommand (a mode and a one-byte value) or a reason text, returned through a variant.
 * Choose selects a test by its number; Set reads the entry, checks its range, scales it into the
 * byte and remembers the value sent. Tests that take no value resend the last value sent. Monitors
 * formats live values for the chosen test. A last test walks the ActuatorTests table against its
 * flag bits and mode numbers.
 */
#include "actuators/actuator_tests.h"

#include <gtest/gtest.h>

namespace rizazovoz {
namespace {

// Set must give a command: on a reason text the expectation fails showing that text, and a default
// command is returned so the test can go on.
ActuatorCommand Sent(ActuatorPanel& panel, std::string_view entry) {
  auto result = panel.Set(entry);
  EXPECT_TRUE(std::holds_alternative<ActuatorCommand>(result)) << std::get<std::string>(result);
  return std::holds_alternative<ActuatorCommand>(result) ? std::get<ActuatorCommand>(result)
                                                         : ActuatorCommand{};
}

// The opposite helper: Set must give a reason text, else the expectation fails and an empty string
// is returned.
std::string Refused(ActuatorPanel& panel, std::string_view entry) {
  auto result = panel.Set(entry);
  EXPECT_TRUE(std::holds_alternative<std::string>(result));
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "";
}

TEST(ActuatorPanel, SetSendsTheChosenTestWithItsValue) {
  using M = ActuatorMode;
  struct Case {
    int test;
    const char* entry;
    ActuatorCommand sent;
  };
  // Target rpm is scaled into the byte with the fraction dropped: 800 * 255 / 2000 = 102, 500 *
  // 255 / 2000 = 63.75 gives 63, and 2000 gives 255. Fix Advance always sends 16, whatever the
  // entry, and the EGR percentage goes out unscaled.
  const Case cases[] = {
      {1, "800", {M::RpmControl, 102}},     {1, "2000", {M::RpmControl, 255}},
      {1, " 500 ", {M::RpmControl, 63}},    {1, "0", {M::RpmControl, 0}},
      {2, "---", {M::FixAdvance, 16}},  // the entry is not read
      {2, "5", {M::FixAdvance, 16}},        {5, "40", {M::EgrStepControl, 40}},
      {5, "100", {M::EgrStepControl, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.test) + " " + c.entry);
    ActuatorPanel panel;
    panel.Choose(c.test);
    EXPECT_EQ(Sent(panel, c.entry), c.sent);
    EXPECT_EQ(panel.lastValue(), c.sent.value);
  }
}

TEST(ActuatorPanel, TestsWithoutAValueCarryTheLastOneAndCancelKeepsTheTest) {
  ActuatorPanel panel;
  panel.Choose(1);
  Sent(panel, "800");
  panel.Choose(3);
  // IAC Calibration and the radiator fan take no value of their own and carry 102, the value last
  // sent for RPM Control.
  EXPECT_EQ(Sent(panel, "---"), (ActuatorCommand{ActuatorMode::IacCalibration, 102}));
  panel.Choose(6);
  EXPECT_EQ(Sent(panel, "---"), (ActuatorCommand{ActuatorMode::RadFanControl, 102}));
  // Cancel is static and leaves the chosen test in place, so the next Set still sends the fan
  // test.
  EXPECT_EQ(ActuatorPanel::Cancel(), (ActuatorCommand{ActuatorMode::Cancel, 0}));
  EXPECT_EQ(panel.currentTest(), 6);
  EXPECT_EQ(Sent(panel, "---").mode, ActuatorMode::RadFanControl);
}

// Letters, and values the command's one byte cannot carry, send nothing and keep the value.
TEST(ActuatorPanel, EntriesThatCannotTravelAreRefusedWithTheReason) {
  ActuatorPanel panel;
  // Without a chosen test every entry is refused.
  EXPECT_EQ(Refused(panel, "800"), "Choose a test from the View menu first");
  panel.Choose(1);
  Sent(panel, "800");
  EXPECT_EQ(Refused(panel, "abc"), "'abc' is not a valid integer value");
  EXPECT_EQ(Refused(panel, "3000"), "The target idle must be from 0 to 2000 rpm, not 3000");
  EXPECT_EQ(Refused(panel, "-5"), "The target idle must be from 0 to 2000 rpm, not -5");
  panel.Choose(5);
  EXPECT_EQ(Refused(panel, "101"), "The EGR position must be from 0 to 100 %, not 101");
  EXPECT_EQ(Refused(panel, ""), "'' is not a valid integer value");
  // None of the refused entries changed the value kept from the last command, 102.
  EXPECT_EQ(panel.lastValue(), 102);
}

TEST(ActuatorPanel, ChoosingATestGivesItsTextsAndMonitors) {
  ActuatorPanel panel;
  LiveValues v;
  v.targetIdle = 850;
  v.egr = 40;
  v.engineSpeed = 1234;
  v.coolantTemp = 85.6f;
  v.roadSpeed = 0;
  // Before any test is chosen every monitor is empty.
  for (const std::optional<std::string>& text : panel.Monitors(v, '.')) EXPECT_FALSE(text);

  panel.Choose(1);
  ASSERT_NE(panel.current(), nullptr);
  EXPECT_EQ(panel.current()->title, "RPM Control");
  EXPECT_EQ(panel.current()->entryText, "800");
  auto texts = panel.Monitors(v, '.');
  EXPECT_EQ(texts[0], "850");
  EXPECT_EQ(texts[1], "1234");
  // Coolant 85.6 is shown rounded as 86; the '.' passed in is the decimal separator.
  EXPECT_EQ(texts[2], "86");
  EXPECT_EQ(texts[3], "0");

  panel.Choose(6);  // the fan has nothing of its own to show: the target idle goes
  EXPECT_EQ(panel.current()->title, "Radiator Fan Control");
  // The fan's first monitor is an empty string, not the target idle.
  EXPECT_EQ(panel.Monitors(v, '.')[0], "");
  panel.Choose(5);
  EXPECT_EQ(panel.Monitors(v, '.')[0], "40");
  // A test number outside the table is ignored and the earlier choice stays.
  panel.Choose(9);  // no such test: the choice stays
  EXPECT_EQ(panel.currentTest(), 5);
}

TEST(ActuatorTests, EachFlagBitOffersItsTestInMenuOrder) {
  // The flag bit doubles with each test in menu order (1, 2, 4, ...), and mode numbers count up
  // from 1.
  std::uint8_t bit = 1;
  int mode = 1;
  for (const ActuatorTest& test : ActuatorTests()) {
    EXPECT_EQ(test.flag, bit) << test.menuItem;
    EXPECT_EQ(static_cast<int>(test.mode), mode++) << test.menuItem;
    bit = static_cast<std::uint8_t>(bit << 1);
  }
}

}  // namespace
}  // namespace rizazovoz
