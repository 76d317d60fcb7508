/*
 * Parses the command line into StartupOptions in two passes. First, the windowing toolkit's own
 * options and their values are dropped by matching their names against two fixed lists. Then the
 * rest is parsed by a CLI11 app whose options come from the command_line helpers. After a
 * successful parse, the raw --simulate, --sim-trouble and --sim-faulty-actuator texts become
 * option values, and only the first error met is returned. StartupUsage gives the help text for
 * the same options.
 */
#include "startup_options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "command_line.h"

namespace rizazovoz {
namespace {

// Options the windowing toolkit takes for itself, with one dash or two. They are passed over,
// so that the program's own options are checked before any window (or display) is needed.
constexpr std::array<std::string_view, 24> kToolkitOptionsWithValue = {"platform",
                                                                       "platformpluginpath",
                                                                       "platformtheme",
                                                                       "plugin",
                                                                       "qwindowgeometry",
                                                                       "qwindowicon",
                                                                       "qwindowtitle",
                                                                       "session",
                                                                       "style",
                                                                       "stylesheet",
                                                                       "display",
                                                                       "geometry",
                                                                       "title",
                                                                       "name",
                                                                       "visual",
                                                                       "ncols",
                                                                       "cmap",
                                                                       "fn",
                                                                       "font",
                                                                       "bg",
                                                                       "fg",
                                                                       "btn",
                                                                       "im",
                                                                       "inputstyle"};
// Toolkit options that take no value, so each accounts for exactly one argument.
constexpr std::array<std::string_view, 6> kToolkitFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger"};

// How many arguments from `i` on are the toolkit's: 0 when arguments[i] is not one of its.
std::size_t ToolkitArguments(const std::vector<std::string>& arguments, std::size_t i) {
  // '-platform offscreen' counts 2, while '-style=fusion' and '--reverse' count 1. A '-platform'
  // that ends the list counts 1, as no value follows. Names must match exactly after one or two
  // dashes, so '---reverse' or '-Reverse' are left to the program's own parser.
  std::string_view arg = arguments[i];
  if (!arg.starts_with('-')) return 0;
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  // Text after '=' is the value; with no '=', npos keeps the whole argument as the name.
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const auto listed = [&](const auto& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  if (listed(kToolkitFlags)) return 1;
  if (!listed(kToolkitOptionsWithValue)) return 0;
  if (equals != std::string_view::npos) return 1;
  // A listed option without '=' takes the next argument as its value whatever it looks like, even
  // one that starts with a dash.
  return i + 1 < arguments.size() ? 2 : 1;
}

}  // namespace

StartupParse ParseStartupOptions(const std::vector<std::string>& arguments) {
  // The toolkit's own options are taken out first; everything else must be ours.
  std::vector<std::string> ours;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A nonzero count skips the toolkit's value with help from the loop's own increment: for
    // '-platform offscreen', i moves by one here and by one more in the loop.
    if (const std::size_t toolkit = ToolkitArguments(arguments, i)) {
      i += toolkit - 1;
    } else {
      ours.push_back(arguments[i]);
    }
  }

  StartupParse result;
  StartupOptions& o = result.options;
  CLI::App app("RizazOvoz DashBoard", "rizazovoz");
  app.set_help_flag();  // --help is an option of ours, answered by the program
  std::string simulate;
  // --simulate and --port are kept as options so that later calls can refer to them: the capture
  // options receive both, and --port is made to exclude --simulate.
  CLI::Option* simulateOption = AddSimulateOption(app, simulate);
  CLI::Option* portOption = AddPortOption(app, o.portPath);
  AddCaptureOptions(app, o.capturePath, o.replayPath, simulateOption, portOption);
  std::string trouble;
  const CLI::Option* troubleOption = AddSimTroubleOption(app, trouble);
  std::string faulty;
  const CLI::Option* faultyOption = AddSimFaultyActuatorOption(app, faulty);
  app.add_flag("--connect", o.connect);
  app.add_option("--view", o.viewPaths)->expected(1, 2)->allow_extra_args(false);
  app.add_flag("--data-folder", o.dataFolder);
  app.add_flag("-h,--help", o.help);
  app.add_flag("--version", o.version);
  // Under CLI11 this makes a command line with both --port and --simulate fail the parse.
  portOption->excludes(simulateOption);

  // Only the arguments left after the toolkit's are parsed; an error stops here, before any option
  // value is derived.
  result.error = ParseWith(app, ours);
  if (!result.error.empty()) return result;
  // The count, not the string, tells whether --simulate was given, since it may come without an
  // identity. In that case simulate stays empty and the default identity remains.
  o.simulate = simulateOption->count() > 0;
  if (!simulate.empty()) {
    NormaliseIdentity(simulate);
    o.simulatedIdentity = simulate;
  }
  // The sim options are checked against o.simulate, so it must be set first. The faulty-actuator
  // text is checked only when the trouble text gave no error, so the user sees just the first
  // message.
  result.error = TakeSimTrouble(*troubleOption, trouble, o.simulate, o.simTrouble);
  if (result.error.empty()) {
    result.error =
        TakeSimFaultyActuator(*faultyOption, faulty, o.simulate, o.simFaultyActuator);
  }
  return result;
}

// Repeats the option names and values the parser above accepts; changing an option there means
// changing its lines here as well.
std::string StartupUsage() {
  return "Usage: rizazovoz [--simulate[=IDENTITY] | --port PATH | --replay FILE]\n"
         "                 [--capture FILE] [--sim-trouble overheating|stalling]\n"
         "                 [--sim-faulty-actuator NAME]\n"
         "                 [--connect] [--view FILE [FILE]] [--data-folder] [--help]\n"
         "                 [--version]\n"
         "  --simulate[=IDENTITY]  a simulated interface and ECU (identity 1103 by default)\n"
         "                         in place of the USB serial ports\n"
         "  --sim-trouble overheating|stalling\n"
         "                         with --simulate: the engine overheats (coolant above\n"
         "                         105 C a few seconds in, then about every minute) or\n"
         "                         stalls at idle now and then, to try triggers and alarms\n"
         "  --sim-faulty-actuator NAME\n"
         "                         with --simulate: that actuator does nothing when tested\n"
         "                         (rpm-control, fix-advance, iac-calibration, egr-solenoid,\n"
         "                         egr-stepper, radiator-fan, canister-purge, fuel-pump)\n"
         "  --port PATH            list the serial port PATH as the interface\n"
         "  --replay FILE          a recorded ECU in place of the interface: the session in\n"
         "                         the capture FILE, with a player to pause and seek it\n"
         "  --capture FILE         record every byte on the line, with its time, into FILE\n"
         "                         (a new file: an existing one is never replaced)\n"
         "  --connect              connect to the ECU at start-up\n"
         "  --view FILE [FILE]     open a log (.csv) or a capture (.rzcap) in the log viewer;\n"
         "                         a second file is laid over the first to compare them\n"
         "  --data-folder          work in $XDG_DATA_HOME/rizazovoz (~/.local/share/rizazovoz),\n"
         "                         made on first use, instead of the current folder\n"
         "  --help                 show this text\n"
         "  --version              show the program's version\n";
}

}  // namespace rizazovoz
