/*
 * Tests ParseStartupOptions, which turns a list of argument strings into a StartupParse holding
 * the chosen options and an error text, where an empty error means the line was accepted. Accepted
 * lines cover a simulated ECU with an optional identity, a serial port path in both spaced and "="
 * forms, connecting at once, replay and capture files, one or two files to view, and the simulated
 * engine's trouble and faulty actuator. Each refused line only has to give some reason, and one
 * message is checked word for word. Options meant for the windowing toolkit are passed over
 * without error.
 */
#include "startup_options.h"

#include <gtest/gtest.h>

namespace rizazovoz {
namespace {

TEST(StartupOptions, NoOptionMeansTheUsbPortsAndNoConnect) {
  const StartupParse parse = ParseStartupOptions({});
  EXPECT_TRUE(parse.error.empty());
  EXPECT_FALSE(parse.options.simulate);
  EXPECT_TRUE(parse.options.portPath.empty());
  EXPECT_FALSE(parse.options.connect);
  EXPECT_FALSE(parse.options.dataFolder);  // the current folder, as from a terminal
}

TEST(StartupOptions, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> args;
    bool simulate;
    std::string identity;
    std::string port;
    bool connect;
  };
  const Case cases[] = {
      {{"--simulate", "--connect"}, true, "1103", "", true},
      {{"--simulate=17e2"}, true, "17E2", "", false},
      {{"--port", "/dev/pts/3", "--connect"}, false, "1103", "/dev/pts/3", true},
      {{"--port=/dev/ttyS0"}, false, "1103", "/dev/ttyS0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const StartupParse parse = ParseStartupOptions(c.args);
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    EXPECT_EQ(parse.options.simulate, c.simulate);
    EXPECT_EQ(parse.options.simulatedIdentity, c.identity);
    EXPECT_EQ(parse.options.portPath, c.port);
    EXPECT_EQ(parse.options.connect, c.connect);
  }
  // The toolkit's own options are left to it, whatever their form.
  const StartupParse withToolkit = ParseStartupOptions(
      {"-platform", "offscreen", "--connect", "-style=fusion", "--reverse", "--display", ":1"});
  EXPECT_TRUE(withToolkit.error.empty()) << withToolkit.error;
  EXPECT_TRUE(withToolkit.options.connect);
  const StartupParse replay =
      ParseStartupOptions({"--replay", "drive.rzcap", "--capture=again.rzcap", "--connect"});
  ASSERT_EQ(replay.error, "");
  EXPECT_EQ(replay.options.replayPath, "drive.rzcap");
  EXPECT_EQ(replay.options.capturePath, "again.rzcap");
  EXPECT_TRUE(ParseStartupOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseStartupOptions({"--version"}).options.version);
  // "--data-folder" takes no value: the "--simulate" after it is read as an option of its own
  // rather than as a folder.
  EXPECT_TRUE(ParseStartupOptions({"--data-folder", "--simulate"}).options.dataFolder);
  // One file to view, or two to compare; the options after them are still options.
  EXPECT_EQ(ParseStartupOptions({"--view", "a.csv"}).options.viewPaths,
            std::vector<std::string>{"a.csv"});
  // "--view" takes the words after it as files until the next word that starts an option, which
  // here still sets simulation.
  const StartupParse two = ParseStartupOptions({"--view", "a.csv", "b.rzcap", "--simulate"});
  ASSERT_EQ(two.error, "");
  EXPECT_EQ(two.options.viewPaths, (std::vector<std::string>{"a.csv", "b.rzcap"}));
  EXPECT_TRUE(two.options.simulate);
  EXPECT_EQ(ParseStartupOptions({"--simulate"}).options.simTrouble, EngineTrouble::kNone);
  EXPECT_EQ(ParseStartupOptions({"--sim-trouble", "stalling", "--simulate"}).options.simTrouble,
            EngineTrouble::kStalling);
  // The actuator is named in lower case with hyphens; "Fuel Pump" among the refused lines shows
  // the spaced form is not read.
  EXPECT_EQ(ParseStartupOptions({"--simulate", "--sim-faulty-actuator", "fuel-pump"})
                .options.simFaultyActuator,
            EngineTest::kFuelPump);
}

TEST(StartupOptions, RefusedCommandLines) {
  // Each line must yield a non-empty error; the notes name the reason, e.g. "--simulate=110" fails
  // for having three digits instead of four.
  const std::vector<std::vector<std::string>> refused = {
      {"--port"},                              // no path
      {"--port="},                             // empty path
      {"--simulate=110"},                      // three digits
      {"--simulate=11G3"},                     // not hexadecimal
      {"--simulate", "--port", "/dev/pts/1"},  // two interfaces
      {"--conect"},                            // unknown
      {"--replay", "a.rzcap", "--simulate"},   // two interfaces
      {"--port", "/dev/pts/1", "--replay", "a.rzcap"},
      {"--replay="},  // no file
      {"--capture"},
      {"/dev/ttyUSB0"},
      {"--view"},                             // no file
      {"--view", "a.csv", "b.csv", "c.csv"},  // three files
      {"--sim-trouble", "overheating"},  // no simulated engine to trouble
      {"--simulate", "--sim-trouble", "fire"},
      {"--sim-faulty-actuator", "radiator-fan"},  // no simulated engine
      {"--simulate", "--sim-faulty-actuator", "Fuel Pump"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args.front());
    EXPECT_FALSE(ParseStartupOptions(args).error.empty());
  }
  // The usage text shows the identity as optional by its brackets.
  EXPECT_NE(StartupUsage().find("--simulate[=IDENTITY]"), std::string::npos);
  // With a port chosen instead of simulation, "--sim-trouble" gets this exact message naming the
  // option it needs.
  EXPECT_EQ(ParseStartupOptions({"--port", "/dev/pts/1", "--sim-trouble", "stalling"}).error,
            "--sim-trouble makes the simulated engine misbehave: it needs --simulate");
}

}  // namespace
}  // namespace rizazovoz
