// The command lines of the program and of ecusim under arbitrary arguments: the input is split
// at NUL bytes into the arguments (no NUL: one argument; empty: none).
//
// Checked: a refused command line says why; an accepted one gives usable options (one
// interface, a four-digit identity, a baud rate above 0), and those options written out as a
// command line read back the same; and a number given once is taken as the decimal number it
// reads as, leading zeros or not (never octal or hexadecimal).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ecusim_options.h"
#include "fuzz_input.h"
#include "log_options.h"
#include "sim/simulated_ecu.h"
#include "startup_options.h"

namespace rizazovoz::fuzz {
namespace {

std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  if (size == 0) return arguments;
  const char* const text = reinterpret_cast<const char*>(data);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || text[i] == '\0') {
      arguments.emplace_back(text + start, i - start);
      start = i + 1;
    }
  }
  return arguments;
}

// The value of an optional sign and decimal digits, as a person reads it; nothing for any
// other text, or one too long to be a setting.
std::optional<long long> DecimalValue(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  if (text.empty() || text.size() > 15) return std::nullopt;
  long long value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  return negative ? -value : value;
}

// The text given to `name` when it is given exactly once, as "--name VALUE" or "--name=VALUE",
// and not where an option before it could have taken it as its own value: CLI11 gives an
// option that needs a value the next argument, whatever it looks like.
std::optional<std::string> OnlyValueOf(const std::vector<std::string>& arguments,
                                       std::string_view name,
                                       const std::vector<std::string_view>& takingValues) {
  std::optional<std::string> value;
  int uses = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const bool inline_value = arg.starts_with(std::string(name) + "=");
    if (!inline_value && arg != name) continue;
    ++uses;
    const bool taken = i > 0 && std::find(takingValues.begin(), takingValues.end(),
                                          arguments[i - 1]) != takingValues.end();
    if (taken) return std::nullopt;
    if (inline_value) {
      value = arg.substr(name.size() + 1);
    } else {
      if (i + 1 >= arguments.size()) return std::nullopt;
      value = arguments[i + 1];
    }
  }
  if (uses != 1) return std::nullopt;
  return value;
}

// An accepted number is the decimal value of what was typed.
void CheckDecimal(const std::optional<std::string>& typed, std::optional<long long> taken) {
  if (!typed || !taken) return;
  FUZZ_CHECK(DecimalValue(*typed) == taken);
}

bool SameOptions(const StartupOptions& a, const StartupOptions& b) {
  return a.simulate == b.simulate && a.simulatedIdentity == b.simulatedIdentity &&
         a.portPath == b.portPath && a.capturePath == b.capturePath &&
         a.replayPath == b.replayPath && a.simTrouble == b.simTrouble &&
         a.simFaultyActuator == b.simFaultyActuator && a.connect == b.connect && a.dataFolder == b.dataFolder &&
         a.help == b.help && a.version == b.version;
}

bool SameOptions(const ecusim::Options& a, const ecusim::Options& b) {
  return a.identity == b.identity && a.baudRate == b.baudRate && a.device == b.device &&
         a.lineEchoes == b.lineEchoes && a.trouble == b.trouble &&
         a.faultyActuator == b.faultyActuator && a.seed == b.seed && a.help == b.help &&
         a.version == b.version;
}

void CheckStartupOptions(const std::vector<std::string>& arguments) {
  const StartupParse parse = ParseStartupOptions(arguments);
  if (!parse.error.empty()) return;
  const StartupOptions& options = parse.options;
  FUZZ_CHECK(!(options.simulate && !options.portPath.empty()));
  FUZZ_CHECK(options.replayPath.empty() || (!options.simulate && options.portPath.empty()));
  FUZZ_CHECK(options.simulatedIdentity.size() == 4);
  FUZZ_CHECK(options.simulate || options.simTrouble == EngineTrouble::kNone);
  FUZZ_CHECK(options.simulate || options.simFaultyActuator == EngineTest::kNone);
  for (const char ch : options.simulatedIdentity) {
    FUZZ_CHECK((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'));
  }

  std::vector<std::string> again;
  if (options.simulate) again.push_back("--simulate=" + options.simulatedIdentity);
  // One argument, so that a path that starts with "-" still reads as the path.
  if (!options.portPath.empty()) again.push_back("--port=" + options.portPath);
  if (!options.replayPath.empty()) again.push_back("--replay=" + options.replayPath);
  if (!options.capturePath.empty()) again.push_back("--capture=" + options.capturePath);
  if (options.simTrouble != EngineTrouble::kNone) {
    again.push_back("--sim-trouble=" + std::string(EngineTroubleName(options.simTrouble)));
  }
  if (options.simFaultyActuator != EngineTest::kNone) {
    again.push_back("--sim-faulty-actuator=" +
                    std::string(ActuatorName(options.simFaultyActuator)));
  }
  if (options.connect) again.push_back("--connect");
  if (options.dataFolder) again.push_back("--data-folder");
  if (options.help) again.push_back("--help");
  if (options.version) again.push_back("--version");
  const StartupParse reread = ParseStartupOptions(again);
  FUZZ_CHECK(reread.error.empty());
  FUZZ_CHECK(SameOptions(reread.options, options));
}

void CheckLogOptions(const std::vector<std::string>& arguments) {
  const LogParse parse = ParseLogOptions(arguments);
  if (!parse.error.empty()) return;
  const LogOptions& options = parse.options;
  FUZZ_CHECK(!(options.link.simulate && !options.link.portPath.empty()));
  FUZZ_CHECK(!options.channels.empty());
  FUZZ_CHECK(options.sampleMs >= 50);
  FUZZ_CHECK(!options.intervalMs || *options.intervalMs >= 1);
  FUZZ_CHECK(options.speedUnits == "MPH" || options.speedUnits == "KPH");
  // A replay's pace only with a replay, and within the player's range.
  FUZZ_CHECK(options.replaySpeed >= 0.25 && options.replaySpeed <= 16);
  FUZZ_CHECK(!options.link.replayPath.empty() ||
             (!options.replayAtMax && options.replaySpeed == 1));
  FUZZ_CHECK(!options.durationSeconds ||
             (std::isfinite(*options.durationSeconds) && *options.durationSeconds > 0));

  const std::vector<std::string_view> taking = {
      "--port",        "--replay",    "--capture", "--baud",      "--sample-ms",
      "--channels",    "--interval-ms", "--time-base", "--units", "--speed",
      "--flow-rate",   "--out",       "--duration", "--rows",    "--sim-trouble",
      "--sim-faulty-actuator", "--trigger",     "--pre",       "--post",     "--alarm"};
  CheckDecimal(OnlyValueOf(arguments, "--sample-ms", taking), options.sampleMs);
  CheckDecimal(OnlyValueOf(arguments, "--flow-rate", taking), options.flowRate);
  CheckDecimal(OnlyValueOf(arguments, "--interval-ms", taking), options.intervalMs);
  CheckDecimal(OnlyValueOf(arguments, "--rows", taking), options.rows);
  CheckDecimal(OnlyValueOf(arguments, "--baud", taking), DecimalValue(options.baudRate));
}

void CheckEcusimOptions(const std::vector<std::string>& arguments) {
  std::string error;
  const std::optional<ecusim::Options> options = ecusim::ParseOptions(arguments, error);
  if (!options) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  FUZZ_CHECK(ParseIdentity(options->identity).has_value());
  FUZZ_CHECK(options->baudRate > 0);
  const std::vector<std::string_view> taking = {"--identity", "--baud", "--seed", "--device",
                                                "--trouble", "--turnaround", "--answer-delay",
                                                "--latency", "--faulty-actuator"};
  CheckDecimal(OnlyValueOf(arguments, "--baud", taking), options->baudRate);
  CheckDecimal(OnlyValueOf(arguments, "--seed", taking), options->seed);

  std::vector<std::string> again = {"--identity", options->identity,
                                    "--baud",     std::to_string(options->baudRate),
                                    "--seed",     std::to_string(options->seed)};
  if (!options->device.empty()) {
    again.push_back("--device");
    again.push_back(options->device);
  }
  if (options->lineEchoes) again.push_back("--line-echoes");
  if (options->trouble != EngineTrouble::kNone) {
    again.push_back("--trouble");
    again.push_back(std::string(EngineTroubleName(options->trouble)));
  }
  if (options->faultyActuator != EngineTest::kNone) {
    again.push_back("--faulty-actuator");
    again.push_back(std::string(ActuatorName(options->faultyActuator)));
  }
  if (options->help) again.push_back("--help");
  if (options->version) again.push_back("--version");
  std::string rereadError;
  const std::optional<ecusim::Options> reread = ecusim::ParseOptions(again, rereadError);
  FUZZ_CHECK(reread.has_value() && rereadError.empty());
  FUZZ_CHECK(SameOptions(*reread, *options));
}

}  // namespace
}  // namespace rizazovoz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments = rizazovoz::fuzz::SplitAtNul(data, size);
  rizazovoz::fuzz::CheckStartupOptions(arguments);
  rizazovoz::fuzz::CheckEcusimOptions(arguments);
  rizazovoz::fuzz::CheckLogOptions(arguments);
  return 0;
}
