#pragma once
// The command line of rizazovoz-log, the logger without a screen:
//   rizazovoz-log [--port PATH | --simulate[=ID] | --replay FILE] [--capture FILE]
//                 [--baud N] [--sample-ms N|fastest] [--guard-gap-ms N] [--answer-timeout-ms N]
//                 [--channels NAME,NAME,...] [--interval-ms N | --time-base S | --row-per-answer]
//                 [--units C|F] [--speed MPH|KPH] [--speed N|max] [--flow-rate N] [--mpg-dial]
//                 [--out FILE|-] [--overwrite] [--decimal-comma] [--duration SECONDS] [--rows N]
//                 [--trigger COND [--pre SECONDS] [--post SECONDS] [--rearm]] [--alarm COND]...
//                 [--sim-trouble overheating|stalling] [--sim-faulty-actuator NAME]
//                 [--quiet] [--help] [--version]
//   rizazovoz-log --diagnose [--port PATH | --simulate[=ID]] [--baud N]
//   rizazovoz-log --report FILE.html [--port PATH | --simulate[=ID] | --replay FILE] [--baud N]
//                 [--units C|F] [--speed MPH|KPH] [--overwrite] [--decimal-comma]
// --speed takes the dashboard's speed units and, with --replay, the pace of the replay: a
// factor of real time, or "max" for as fast as the machine goes on a simulated clock (so that
// two runs write the same file). --trigger arms the recording instead of starting it; the
// conditions of --trigger and --alarm are written as ParseCondition reads them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "startup_options.h"
#include "watch/value_condition.h"

namespace rizazovoz {

struct LogOptions {
  StartupOptions link;  // --port, --simulate, --replay, --capture
  std::string baudRate = "15625";
  int sampleMs = 100;  // the ECU is asked this often
  bool fastest = false;      // or as fast as it answers (--sample-ms fastest)
  int guardGapMs = 2;        // with fastest: after an answer, before the next request
  int answerTimeoutMs = 60;  // with fastest: no answer by then is a miss
  std::vector<std::string> channels{"RPM", "MAP", "CTS", "IAT"};
  std::optional<int> intervalMs;  // a row this often, or by the time base
  // Or a row at each answer that refreshed a channel, at the time it came.
  bool rowPerAnswer = false;
  std::string timeBase = "10";
  std::string tempUnits = "C";
  std::string speedUnits = "MPH";
  double replaySpeed = 1;    // times real time
  bool replayAtMax = false;  // as fast as it goes, on a simulated clock
  int flowRate = 210;
  bool mpgDial = false;
  std::string out;         // empty: a file named by the date and time; "-": standard output
  bool overwrite = false;  // an existing --out file may be replaced
  bool decimalComma = false;  // cells separated by ';', with ',' decimals
  std::optional<double> durationSeconds;
  std::optional<std::int64_t> rows;
  // Armed: only the rows from preSeconds before the trigger to postSeconds after it.
  std::optional<ValueCondition> trigger;
  double preSeconds = 30;
  double postSeconds = 30;
  bool rearm = false;  // after a recording, arm again for the next trigger
  std::vector<ValueCondition> alarms;  // told on standard error as they are raised and cleared
  bool quiet = false;
  bool diagnose = false;  // check the connection step by step instead of logging
  std::string reportPath;  // --report: a workshop report of the ECU instead of logging
  bool help = false;
  bool version = false;
};

struct LogParse {
  LogOptions options;
  std::string error;  // empty when the command line was understood
};

// `arguments` excludes the program name.
LogParse ParseLogOptions(const std::vector<std::string>& arguments);
std::string LogUsage();

}  // namespace rizazovoz
