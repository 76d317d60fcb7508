/*
 * Tests ParseLogOptions on argument vectors. The cases cover the defaults with no arguments and
 * accepted command lines read field by field. They cover how --speed splits into units and a
 * replay's pace, decimal reading of numbers, and the fastest-sampling settings. A table lists
 * refused lines that must each give an error. The rest covers triggers and alarms, and the wording
 * of errors for bad conditions and unknown channel names.
 */
#include "log_options.h"

#include <gtest/gtest.h>

namespace rizazovoz {
namespace {

TEST(LogOptions, DefaultsAreTheLoggersAndTheDashboards) {
  // An empty argument list is a valid command line and must parse without an error.
  const LogParse parse = ParseLogOptions({});
  ASSERT_TRUE(parse.error.empty()) << parse.error;
  EXPECT_EQ(parse.options.channels, (std::vector<std::string>{"RPM", "MAP", "CTS", "IAT"}));
  EXPECT_EQ(parse.options.timeBase, "10");
  EXPECT_EQ(parse.options.baudRate, "15625");
  EXPECT_FALSE(parse.options.link.simulate);
  EXPECT_TRUE(parse.options.out.empty());
  EXPECT_FALSE(parse.options.decimalComma);
}

TEST(LogOptions, AcceptedCommandLines) {
  const LogParse parse = ParseLogOptions(
      {"--simulate=17e2", "--channels", "RPM,Batt Volts*10,Address7", "--interval-ms", "40",
       "--units", "F", "--speed", "KPH", "--out", "-", "--duration", "2.5", "--rows", "10",
       "--quiet", "--baud", "7812", "--diagnose", "--decimal-comma"});
  ASSERT_TRUE(parse.error.empty()) << parse.error;
  const LogOptions& o = parse.options;
  EXPECT_TRUE(o.link.simulate);
  EXPECT_EQ(o.link.simulatedIdentity, "17E2");
  // Channel names may contain spaces and '*', as in "Batt Volts*10"; only the commas split the
  // list.
  EXPECT_EQ(o.channels, (std::vector<std::string>{"RPM", "Batt Volts*10", "Address7"}));
  EXPECT_EQ(o.intervalMs, 40);
  EXPECT_EQ(o.tempUnits, "F");
  EXPECT_EQ(o.speedUnits, "KPH");
  EXPECT_EQ(o.out, "-");
  EXPECT_EQ(o.durationSeconds, 2.5);
  EXPECT_EQ(o.rows, 10);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.baudRate, "7812");
  EXPECT_TRUE(o.diagnose);
  EXPECT_TRUE(o.decimalComma);
  // --row-per-answer is off unless given. It is accepted with fastest sampling, while the refused
  // list rules it out beside --interval-ms or --time-base.
  EXPECT_FALSE(o.rowPerAnswer);
  EXPECT_TRUE(ParseLogOptions({"--sample-ms", "fastest", "--row-per-answer"}).options.rowPerAnswer);
  EXPECT_EQ(
      ParseLogOptions({"--simulate", "--report", "car.html", "--overwrite"}).options.reportPath,
      "car.html");
}

// --speed carries the speed units and, with --replay, the replay's pace, in either order.
TEST(LogOptions, SpeedTakesUnitsAndAReplaysPace) {
  struct Case {
    std::vector<std::string> args;
    std::string units;
    double pace;
    bool max;
  };
  // Each case gives the arguments, the expected units, the pace and the max flag. Without --speed,
  // the units stay MPH and the pace stays 1.
  const Case cases[] = {
      {{"--replay", "a.rzcap"}, "MPH", 1, false},
      {{"--replay", "a.rzcap", "--speed", "max"}, "MPH", 1, true},
      {{"--replay", "a.rzcap", "--speed", "0.25", "--speed", "KPH"}, "KPH", 0.25, false},
      {{"--speed", "KPH", "--replay", "a.rzcap", "--speed", "16"}, "KPH", 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const LogParse parse = ParseLogOptions(c.args);
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.link.replayPath, "a.rzcap");
    EXPECT_EQ(parse.options.speedUnits, c.units);
    EXPECT_EQ(parse.options.replaySpeed, c.pace);
    EXPECT_EQ(parse.options.replayAtMax, c.max);
  }
  const LogParse capture = ParseLogOptions({"--simulate", "--capture", "drive.rzcap"});
  ASSERT_EQ(capture.error, "");
  EXPECT_EQ(capture.options.link.capturePath, "drive.rzcap");
}

// A number is read as typed, in decimal: a leading zero does not make it octal.
TEST(LogOptions, NumbersAreDecimalWithOrWithoutLeadingZeros) {
  const LogParse parse =
      ParseLogOptions({"--sample-ms", "0100", "--interval-ms", "0500", "--flow-rate", "0210",
                       "--rows", "08", "--duration", "010.5", "--baud", "07812"});
  ASSERT_EQ(parse.error, "");
  const LogOptions& o = parse.options;
  EXPECT_EQ(o.sampleMs, 100);
  EXPECT_EQ(o.intervalMs, 500);
  EXPECT_EQ(o.flowRate, 210);
  EXPECT_EQ(o.rows, 8);
  EXPECT_EQ(o.durationSeconds, 10.5);
  EXPECT_EQ(o.baudRate, "7812");
  // --rows accepts a leading plus sign, though --sample-ms "+100" is refused below.
  EXPECT_EQ(ParseLogOptions({"--rows", "+0009"}).options.rows, 9);
  EXPECT_TRUE(ParseLogOptions({"--overwrite"}).options.overwrite);
}

TEST(LogOptions, FastestSamplingWithItsGapAndTimeout) {
  const LogParse fast = ParseLogOptions(
      {"--sample-ms", "fastest", "--guard-gap-ms", "5", "--answer-timeout-ms", "080"});
  ASSERT_EQ(fast.error, "");
  EXPECT_TRUE(fast.options.fastest);
  EXPECT_EQ(fast.options.guardGapMs, 5);
  EXPECT_EQ(fast.options.answerTimeoutMs, 80);
  const LogParse plain = ParseLogOptions({});
  EXPECT_FALSE(plain.options.fastest);
  EXPECT_EQ(plain.options.guardGapMs, 2);
  EXPECT_EQ(plain.options.answerTimeoutMs, 60);
}

TEST(LogOptions, RefusedCommandLines) {
  // Each entry must give a non-empty error. The entries cover conflicting links and replay paces
  // out of range: 0.25 and 16 are accepted above, while 0.1 and 17 are refused. They also cover
  // non-decimal or non-finite numbers, values out of range, options that need another option, bad
  // values for simulated trouble, and unknown or stray arguments.
  const std::vector<std::vector<std::string>> refused = {
      {"--simulate", "--port", "/dev/ttyUSB0"},
      {"--simulate=11G3"},
      {"--interval-ms", "40", "--time-base", "10"},
      {"--units", "K"},
      {"--speed", "mph"},
      {"--speed", "max"},  // no replay to pace
      {"--speed", "2"},
      {"--replay", "a.rzcap", "--speed", "0.1"},
      {"--replay", "a.rzcap", "--speed", "17"},
      {"--replay", "a.rzcap", "--speed", "2x"},
      {"--replay", "a.rzcap", "--simulate"},
      {"--replay", "a.rzcap", "--port", "/dev/ttyUSB0"},
      {"--replay", "a.rzcap", "--diagnose"},  // a recording has no connection to diagnose
      {"--capture"},
      {"--sample-ms", "20"},
      {"--duration", "-1"},
      {"--rows", "abc"},
      {"--duration", "nan"},  // would never end
      {"--duration", "inf"},
      {"--duration", "0x10"},
      {"--port", ""},  // not "find the interface"
      {"--sample-ms", "0x64"},
      {"--sample-ms", "Fastest"},  // the word as written in the usage
      {"--sample-ms", "+100"},
      {"--guard-gap-ms", "1001"},
      {"--answer-timeout-ms", "10"},
      {"--rows", "1e3"},
      {"--overwrite", "yes"},
      {"--sim-trouble", "stalling"},  // no simulated engine
      {"--row-per-answer", "--interval-ms", "100"},  // rows come with the answers
      {"--row-per-answer", "--time-base", "5"},
      {"--simulate", "--sim-trouble", "stall"},
      {"--sim-faulty-actuator", "fuel-pump"},  // no simulated engine
      {"--report"},
      {"--report", "-"},
      {"--report", "r.html", "--diagnose"},
      {"--simulate", "--sim-faulty-actuator", "pump"},
      {"--trigger", "CTS>105", "--pre", "-1"},
      {"--trigger", "CTS>105", "--pre", "601"},  // the ring is held in memory
      {"--trigger", "CTS>105", "--post", "nan"},
      {"--trigger", "CTS>105", "--pre"},
      {"--pre", "5"},  // nothing to trigger
      {"--post", "5"},
      {"--rearm"},
      {"--alarm"},
      {"--bogus"},
      {"extra"}};
  for (const auto& args : refused) {
    // The trace names only the first argument, so entries that share it, such as the --replay
    // lines, are told apart only by the error text.
    SCOPED_TRACE(args.front());
    // Only the presence of an error is checked, not its text.
    EXPECT_FALSE(ParseLogOptions(args).error.empty());
  }
}

TEST(LogOptions, TriggerWithItsWindowAndAlarms) {
  // --sim-trouble is refused without --simulate, as the refused list shows, so --simulate is given
  // here.
  const LogParse parse = ParseLogOptions(
      {"--simulate", "--sim-trouble", "overheating", "--trigger", "CTS>105", "--pre", "2.5",
       "--post", "0", "--rearm", "--alarm", "RPM>>3000", "--alarm", "Batt Volts*10<120~3"});
  ASSERT_EQ(parse.error, "");
  const LogOptions& o = parse.options;
  EXPECT_EQ(o.link.simTrouble, EngineTrouble::kOverheating);
  ASSERT_TRUE(o.trigger.has_value());
  EXPECT_EQ(ConditionText(*o.trigger), "CTS>105");
  EXPECT_EQ(o.preSeconds, 2.5);
  EXPECT_EQ(o.postSeconds, 0);
  EXPECT_TRUE(o.rearm);
  ASSERT_EQ(o.alarms.size(), 2u);
  // ">>" reads as a rise through 3000, and "~3" as a hysteresis of 3.
  EXPECT_EQ(o.alarms[0].kind, ValueCondition::Kind::kRisesThrough);
  EXPECT_EQ(o.alarms[1].hysteresis, 3);

  // --trigger fault alone is accepted and brings pre and post windows of 30 each, with no rearm.
  const LogOptions defaults = ParseLogOptions({"--trigger", "fault"}).options;
  EXPECT_EQ(defaults.preSeconds, 30);
  EXPECT_EQ(defaults.postSeconds, 30);
  EXPECT_FALSE(defaults.rearm);
  EXPECT_FALSE(ParseLogOptions({}).options.trigger.has_value());
}

// A condition that cannot be read is refused with the reason the parser gives.
TEST(LogOptions, MalformedConditionsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // found in the error
  };
  // Each reason must appear somewhere in the error. The first two cases check only the option
  // prefix; the rest check the parser's own wording.
  const Case cases[] = {
      {{"--trigger", "CTS=105"}, "--trigger: "},
      {{"--trigger", "cts>105"}, "--trigger: "},
      {{"--trigger", "CTS>hot"}, "the limit must be a number"},
      {{"--trigger", "CTS>105~2"}, "a band after \"~\" is for alarms"},
      {{"--alarm", ">105"}, "--alarm: "},
      {{"--alarm", "CTS>105~-1"}, "hysteresis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const std::string error = ParseLogOptions(c.args).error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The error must stay on one line, unlike the channel-name error below, which adds a second
    // line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

// A name that is no channel would log a column of 0 for the whole run. Names match letter
// case as the window's do, so "rpm" is refused too, with the name it missed.
TEST(LogOptions, UnknownChannelNamesAreRefusedWithTheNamesThereAre) {
  const LogParse parse = ParseLogOptions({"--channels", "RPM,BOGUS,rpm,Address7,MAF"});
  // rfind(..., 0) == 0 checks that the error starts with this text. Both bad names are listed in
  // the order given, "rpm" with its case-matched suggestion, and then the list of names begins.
  EXPECT_EQ(parse.error.rfind("--channels: not a channel name: \"BOGUS\", \"rpm\" (names match "
                              "letter case: \"RPM\"?)\nThe channel names are: RPM, MAP, ",
                              0),
            0u)
      << parse.error;
  // The list ends with the link channels and writes the address range as "Address0 ... Address49"
  // rather than each address.
  EXPECT_TRUE(parse.error.ends_with(
      "Time From Start, Link Rate, Line Use %, Turnaround ms, Link Misses, Address0 ... Address49"))
      << parse.error;
  // Names from the ends of that list, including one with a space, are accepted.
  EXPECT_EQ(ParseLogOptions({"--channels", "Address49,TCM Pos,Time From Start"}).error, "");
}

}  // namespace
}  // namespace rizazovoz
