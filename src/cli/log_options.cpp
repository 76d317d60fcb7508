/*
 * Turns the logger's arguments into LogOptions in two passes. CLI11 first binds each option to a
 * LogOptions field or a local string, with checks for syntax and ranges, and ParseWith runs them;
 * on failure its reason is returned at once. The local strings are then converted, and the rules
 * spanning several options (simulation extras, trigger shape, row timing, channel names, speed and
 * the diagnosis and report runs) are checked in turn, each failure replacing result.error.
 * LogUsage is the help text for the same options.
 */
#include "log_options.h"

#include <charconv>
#include <optional>

#include "capture/replay_timeline.h"
#include "command_line.h"
#include "logger/channel_warning.h"
#include "logger/parameter_table.h"

namespace rizazovoz {
namespace {

// The rows before a trigger are held in memory: ten minutes of them at most.
constexpr double kLongestPreSeconds = 600;
// 24 * 3600 = 86400 seconds, one day, as the upper end of --post.
constexpr double kLongestPostSeconds = 24 * 3600;

// One --speed value: speed units or a replay's pace. False for anything else.
bool TakeSpeed(const std::string& value, LogOptions& o, bool& pace) {
  // Units match in upper case only; anything else is read as a pace, so `pace` is set even for a
  // value refused below.
  if (value == "MPH" || value == "KPH") {
    o.speedUnits = value;
    return true;
  }
  pace = true;
  if (value == "max") {
    o.replayAtMax = true;
    return true;
  }
  double factor = 0;
  // The factor must be read whole: "2x" stops at 'x' and is refused. The negated range test also
  // refuses NaN, for which both comparisons are false; "0.5" within the ReplayTimeline bounds sets
  // replaySpeed to 0.5.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), factor);
  if (error != std::errc() || end != value.data() + value.size() ||
      !(factor >= ReplayTimeline::kMinSpeed && factor <= ReplayTimeline::kMaxSpeed)) {
    return false;
  }
  o.replaySpeed = factor;
  return true;
}

// A column of a name that is no channel would hold 0 for the whole run: refused, with the
// names there are. Names match exactly, letter case included, as in the window.
std::string UnknownChannels(const std::vector<std::string>& channels) {
  std::string unknown;
  for (const std::string& name : channels) {
    // Each unknown name is quoted and joined with ", "; where SameNameOtherCase finds a name
    // differing only in letter case, it is offered after it.
    if (Channel(name).Known()) continue;
    unknown += unknown.empty() ? "" : ", ";
    unknown += "\"" + name + "\"";
    if (const std::string_view other = SameNameOtherCase(name); !other.empty()) {
      unknown += " (names match letter case: \"" + std::string(other) + "\"?)";
    }
  }
  // An empty list gives no error here; ParseLogOptions refuses that case by itself.
  if (unknown.empty()) return {};
  return "--channels: not a channel name: " + unknown +
         "\nThe channel names are: " + KnownChannelNamesText();
}

// A sample interval: decimal digits only, 50 to 60000.
std::optional<int> SampleMsOf(const std::string& text) {
  int ms = 0;
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, ms);
  // from_chars reads decimal only and refuses a '+' or spaces, so "0100" is 100 while "+100" and
  // "100ms" are refused; a number too big for int is an error too, and "-100" falls below 50.
  if (text.empty() || error != std::errc() || next != end || ms < 50 || ms > 60000) {
    return std::nullopt;
  }
  return ms;
}

// The condition typed for --trigger or --alarm; the reason when it is none.
std::string TakeCondition(const std::string& option, const std::string& text,
                          std::optional<ValueCondition>& condition) {
  // On failure the option's name goes before ParseCondition's reason, and `condition` is left as
  // it was.
  ConditionParse parse = ParseCondition(text);
  if (!parse.condition) return option + ": " + parse.error;
  condition = std::move(parse.condition);
  return {};
}

}  // namespace

LogParse ParseLogOptions(const std::vector<std::string>& arguments) {
  LogParse result;
  LogOptions& o = result.options;
  CLI::App app("RizazOvoz logger", "rizazovoz-log");
  // Called without arguments, set_help_flag drops CLI11's own help flag, so -h and --help, added
  // at the end as a plain flag, raise no exception and land in o.help.
  app.set_help_flag();
  std::string simulate;
  CLI::Option* simulateOption = AddSimulateOption(app, simulate);
  CLI::Option* port = AddPortOption(app, o.link.portPath);
  // With --replay excluding both of these as well, at most one of the three interfaces can be
  // named.
  port->excludes(simulateOption);
  AddCaptureOptions(app, o.link.capturePath, o.link.replayPath, simulateOption, port);
  // The rate stays a string: the transform strips leading zeros before the positive check, so
  // "015625" is kept as "15625".
  app.add_option("--baud", o.baudRate)
      ->type_name("N")
      ->transform(DecimalWholeNumber())
      ->check(CLI::PositiveNumber);
  // Held as text because it is either a number or "fastest"; the check accepts both, and the
  // conversion into o.sampleMs or o.fastest waits until after the parse.
  std::string sampleMs;
  CLI::Option* sampleOption =
      app.add_option("--sample-ms", sampleMs)
          ->type_name("N|fastest")
          ->check([](const std::string& text) -> std::string {
            if (text == "fastest" || SampleMsOf(text)) return {};
            return "--sample-ms takes a whole number from 50 to 60000, or fastest";
          });
  // Ranges are checked on the stripped text, so "0005" is 5 and passes.
  app.add_option("--guard-gap-ms", o.guardGapMs)
      ->type_name("N")
      ->transform(DecimalWholeNumber())
      ->check(CLI::Range(0, 1000));
  app.add_option("--answer-timeout-ms", o.answerTimeoutMs)
      ->type_name("N")
      ->transform(DecimalWholeNumber())
      ->check(CLI::Range(20, 10000));
  // A value with commas is split into one name per item; the names are checked against the channel
  // table only after parsing.
  app.add_option("--channels", o.channels)->type_name("NAME,...")->delimiter(',');
  CLI::Option* interval = app.add_option("--interval-ms", o.intervalMs)
                              ->type_name("N")
                              ->transform(DecimalWholeNumber())
                              ->check(CLI::Range(1, 3600000));
  // --time-base is refused together with --interval-ms; both are also refused with
  // --row-per-answer after parsing.
  CLI::Option* timeBase =
      app.add_option("--time-base", o.timeBase)->type_name("S")->excludes(interval);
  app.add_flag("--row-per-answer", o.rowPerAnswer);
  app.add_option("--units", o.tempUnits)->check(CLI::IsMember({"C", "F"}));
  std::vector<std::string> speeds;
  // One value per --speed and every occurrence kept, so units and a replay pace can be given
  // together, as "--speed KPH --speed 2".
  app.add_option("--speed", speeds)
      ->type_name("MPH|KPH|N|max")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--flow-rate", o.flowRate)
      ->type_name("N")
      ->transform(DecimalWholeNumber())
      ->check(CLI::PositiveNumber);
  app.add_flag("--mpg-dial", o.mpgDial);
  app.add_option("--out", o.out)->type_name("FILE|-");
  app.add_flag("--overwrite", o.overwrite);
  app.add_flag("--decimal-comma", o.decimalComma);
  // Refuses "nan", "inf" and hexadecimal forms as well as zero and negative lengths.
  app.add_option("--duration", o.durationSeconds)
      ->type_name("SECONDS")
      ->check(FiniteDecimalNumber())
      ->check(CLI::PositiveNumber);
  app.add_option("--rows", o.rows)
      ->type_name("N")
      ->transform(DecimalWholeNumber())
      ->check(CLI::PositiveNumber);
  std::string trigger;
  // The trigger is kept as raw text; its option pointer, like those of --pre, --post and --rearm,
  // tells after parsing whether it was given.
  const CLI::Option* triggerOption = app.add_option("--trigger", trigger)->type_name("COND");
  const CLI::Option* preOption = app.add_option("--pre", o.preSeconds)
                                     ->type_name("SECONDS")
                                     ->check(FiniteDecimalNumber())
                                     ->check(CLI::Range(0.0, kLongestPreSeconds));
  const CLI::Option* postOption = app.add_option("--post", o.postSeconds)
                                      ->type_name("SECONDS")
                                      ->check(FiniteDecimalNumber())
                                      ->check(CLI::Range(0.0, kLongestPostSeconds));
  const CLI::Option* rearmOption = app.add_flag("--rearm", o.rearm);
  std::vector<std::string> alarms;
  app.add_option("--alarm", alarms)
      ->type_name("COND")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string simTrouble;
  const CLI::Option* simTroubleOption = AddSimTroubleOption(app, simTrouble);
  std::string faultyActuator;
  const CLI::Option* faultyActuatorOption = AddSimFaultyActuatorOption(app, faultyActuator);
  app.add_flag("--quiet", o.quiet);
  app.add_flag("--diagnose", o.diagnose);
  // An empty name or "-", which --out takes for standard output, is refused here.
  app.add_option("--report", o.reportPath)
      ->type_name("FILE.html")
      ->check([](const std::string& path) {
        return path.empty() || path == "-" ? "--report needs a file name" : std::string();
      });
  app.add_flag("-h,--help", o.help);
  app.add_flag("--version", o.version);

  // On a parse error nothing below runs, so the conversions after it may rely on every check above
  // having passed.
  result.error = ParseWith(app, arguments);
  if (!result.error.empty()) return result;
  // Counted, not read from `simulate`: the bare flag leaves that string empty.
  o.link.simulate = simulateOption->count() > 0;
  // Without --sample-ms the defaults of 100 ms and not fastest stay; the dereference holds a value
  // because the check accepted the text.
  if (sampleOption->count() > 0) {
    o.fastest = sampleMs == "fastest";
    if (!o.fastest) o.sampleMs = *SampleMsOf(sampleMs);
  }
  // The check already accepted the identity, so the result is not needed; "1a2b" is stored as
  // "1A2B".
  if (!simulate.empty()) {
    NormaliseIdentity(simulate);
    o.link.simulatedIdentity = simulate;
  }
  // From here on each broken rule overwrites result.error, so when several are broken the last one
  // in this order is reported.
  if (std::string error =
          TakeSimTrouble(*simTroubleOption, simTrouble, o.link.simulate, o.link.simTrouble);
      !error.empty()) {
    result.error = std::move(error);
  }
  if (std::string error = TakeSimFaultyActuator(*faultyActuatorOption, faultyActuator,
                                                o.link.simulate, o.link.simFaultyActuator);
      !error.empty()) {
    result.error = std::move(error);
  }
  // A bad alarm sets the error but the loop goes on, so the good ones are still added.
  for (const std::string& text : alarms) {
    std::optional<ValueCondition> alarm;
    if (std::string error = TakeCondition("--alarm", text, alarm); !error.empty()) {
      result.error = std::move(error);
    } else {
      o.alarms.push_back(*alarm);
    }
  }
  if (triggerOption->count() > 0) {
    if (std::string error = TakeCondition("--trigger", trigger, o.trigger); !error.empty()) {
      result.error = std::move(error);
    } else if (o.trigger->hysteresis) {
      result.error = "--trigger: \"" + trigger +
                     "\": a band after \"~\" is for alarms; a trigger fires on the limit";
      o.trigger.reset();
    }
  } else if (preOption->count() + postOption->count() + rearmOption->count() > 0) {
    result.error = "--pre, --post and --rearm shape a triggered recording: they need --trigger";
  }
  // Only --interval-ms or --time-base typed on the line counts; the default time base alone does
  // not clash with --row-per-answer.
  if (o.rowPerAnswer && interval->count() + timeBase->count() > 0) {
    result.error =
        "--row-per-answer writes a row at each answer's arrival: it takes no --interval-ms or "
        "--time-base";
  }
  // Both tests run; with an empty list UnknownChannels finds nothing, so the first message stands.
  if (o.channels.empty()) result.error = "--channels needs at least one channel name";
  if (std::string unknown = UnknownChannels(o.channels); !unknown.empty()) {
    result.error = std::move(unknown);
  }
  bool pace = false;
  // Each --speed value goes through TakeSpeed in order, so a later unit or pace replaces an
  // earlier one, and any refused value sets the error.
  for (const std::string& speed : speeds) {
    if (!TakeSpeed(speed, o, pace)) {
      result.error =
          "--speed takes MPH or KPH, or a replay's pace: a factor from 0.25 to 16, "
          "or max; not \"" +
          speed + "\"";
    }
  }
  if (o.diagnose && !o.link.replayPath.empty()) {
    result.error = "--diagnose checks a live interface: it does not go with --replay";
  }
  if (o.diagnose && !o.reportPath.empty()) {
    result.error = "--diagnose and --report are two different runs: choose one";
  }
  // Units alone need no replay; only a pace factor or max does.
  if (pace && o.link.replayPath.empty()) {
    result.error = "--speed N|max sets the pace of a replay: it needs --replay FILE";
  }
  return result;
}

// The help text writes its ranges and defaults out rather than taking them from the checks or
// LogOptions, so a change to either must be made here as well.
std::string LogUsage() {
  return "Usage: rizazovoz-log [--port PATH | --simulate[=ID] | --replay FILE]\n"
         "                     [--capture FILE] [--baud N] [--sample-ms N|fastest]\n"
         "                     [--guard-gap-ms N] [--answer-timeout-ms N]\n"
         "                     [--channels NAME,NAME,...]\n"
         "                     [--interval-ms N | --time-base S | --row-per-answer]\n"
         "                     [--units C|F] [--speed MPH|KPH] [--speed N|max]\n"
         "                     [--flow-rate N] [--mpg-dial]\n"
         "                     [--out FILE|-] [--overwrite] [--decimal-comma]\n"
         "                     [--duration SECONDS] [--rows N]\n"
         "                     [--trigger COND [--pre SECONDS] [--post SECONDS] [--rearm]]\n"
         "                     [--alarm COND]... [--sim-trouble overheating|stalling]\n"
         "                     [--sim-faulty-actuator NAME]\n"
         "                     [--quiet] [--help] [--version]\n"
         "       rizazovoz-log --diagnose [--port PATH | --simulate[=ID]] [--baud N]\n"
         "       rizazovoz-log --report FILE.html [--port PATH | --simulate[=ID] |\n"
         "                     --replay FILE] [--baud N] [--units C|F] [--speed MPH|KPH]\n"
         "                     [--overwrite] [--decimal-comma]\n"
         "  --port PATH            the serial port of the interface (else found by its name)\n"
         "  --simulate[=ID]        a simulated interface and ECU (identity 1103 by default)\n"
         "  --replay FILE          a recorded ECU in place of the interface: the session in\n"
         "                         the capture FILE; the run ends where the capture ends\n"
         "  --speed N|max          with --replay: N times real time (0.25 to 16, default 1),\n"
         "                         or max: as fast as it goes, the same file on every run\n"
         "  --capture FILE         record every byte on the line, with its time, into FILE\n"
         "                         (a new file: an existing one is never replaced)\n"
         "  --baud N               line speed, 15625 (default) or 7812\n"
         "  --sample-ms N|fastest  how often the ECU is asked, 50 to 60000 ms (default 100);\n"
         "                         fastest: each request as soon as the last is answered\n"
         "  --guard-gap-ms N       with fastest: the pause after an answer before the next\n"
         "                         request (0 to 1000, default 2); an ECU that misses\n"
         "                         requests may need a longer one\n"
         "  --answer-timeout-ms N  with fastest: no answer after N ms is a miss, and the\n"
         "                         request is repeated (20 to 10000, default 60)\n"
         "  --channels A,B,...     the logger's channel names (default RPM,MAP,CTS,IAT), letter\n"
         "                         case as listed; a channel the ECU does not provide is\n"
         "                         logged, with a warning\n"
         "  --interval-ms N        a row every N ms\n"
         "  --time-base S          or a row every S*40 ms, as the window's T/Div (default 10)\n"
         "  --row-per-answer       or a row at each answer that brought a channel's value, its\n"
         "                         elapsed time the moment the answer came (best with\n"
         "                         --sample-ms fastest, which handles answers as they arrive)\n"
         "  --units C|F  --speed MPH|KPH  --flow-rate N  --mpg-dial   as the dashboard's\n"
         "  --out FILE|-           the CSV file, - for standard output (default: named by the\n"
         "                         date and time, so runs never overwrite each other); it is\n"
         "                         made when the first row is due: a run without rows leaves\n"
         "                         the folder as it was\n"
         "  --overwrite            replace the --out FILE if it exists (else: exit code 2)\n"
         "  --decimal-comma        cells separated by ; with decimal commas (0,452), for a\n"
         "                         spreadsheet in a language that writes decimals so; by\n"
         "                         default , between cells and decimal points (0.452)\n"
         "  --duration SECONDS     stop after this long; --rows N: after N rows\n"
         "  --trigger COND         arm instead of logging at once: the file holds the rows\n"
         "                         from --pre SECONDS before COND first holds to --post\n"
         "                         SECONDS after it (30 each by default), with their own\n"
         "                         elapsed times; the run then ends, or with --rearm waits\n"
         "                         for the next time. COND is CHANNEL>N (above), CHANNEL<N\n"
         "                         (below), CHANNEL>>N (rises through N), CHANNEL<<N (falls\n"
         "                         through N) or fault (a current fault appears), as\n"
         "                         'CTS>105', 'RPM<<600', 'Batt Volts*10<120'\n"
         "  --alarm COND[~BAND]    say on standard error when COND holds and when it no\n"
         "                         longer does (back by BAND, 2% of the limit by default);\n"
         "                         repeatable. A raised alarm drops a marker\n"
         "  Markers: Enter on the terminal (the text typed before it is the note) or the\n"
         "  signal SIGUSR1 drops a marker at the moment, into FILE.markers beside the --out\n"
         "  FILE and into the --capture\n"
         "  --sim-trouble overheating|stalling\n"
         "                         with --simulate: the engine overheats (coolant above\n"
         "                         105 C a few seconds in, then about every minute) or\n"
         "                         stalls at idle now and then\n"
         "  --sim-faulty-actuator NAME\n"
         "                         with --simulate: that actuator does nothing when tested\n"
         "                         (rpm-control, fix-advance, iac-calibration, egr-solenoid,\n"
         "                         egr-stepper, radiator-fan, canister-purge, fuel-pump)\n"
         "  --quiet                no status line (the file's name and the link's losses are\n"
         "                         still told)\n"
         "  --diagnose             check the cable, the port and the ECU step by step and say\n"
         "                         how to mend what fails; exit code 0 when nothing did\n"
         "  --report FILE.html     connect, read the ECU through once and write a workshop\n"
         "                         report: identity, faults with their descriptions, switches\n"
         "                         and outputs, every live value (an existing FILE is kept\n"
         "                         unless --overwrite)\n";
}

}  // namespace rizazovoz
