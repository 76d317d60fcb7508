/*
 * Turns the simulator's argument list into an Options value, starting from its defaults. Arguments
 * are taken left to right; a value option consumes the next argument, and a later occurrence
 * overwrites an earlier one. The first bad or unknown argument stops parsing, writes a message
 * into error and returns nullopt; on success error is left untouched. --help and --version only
 * set flags, and parsing goes on after them.
 */
#include "ecusim_options.h"

#include <charconv>
#include <string>

#include "sim/simulated_ecu.h"

namespace rizazovoz::ecusim {

// The text shown for --help; the defaults it names in parentheses are the ones the options test
// checks.
const char* const kUsage =
    "usage: ecusim [--identity XXXX] [--baud RATE] [--device PATH] [--line-echoes] [--seed N]\n"
    "              [--trouble overheating|stalling] [--faulty-actuator NAME]\n"
    "              [--silent] [--turnaround MS]\n"
    "              [--latency MS] [--help] [--version]\n"
    "  Plays the ECU behind a RUZ Interface. Without --device it opens a pseudo-terminal and\n"
    "  prints the path of its slave side, which the program opens as its serial port.\n"
    "  --identity XXXX  the ECU's two identity bytes as four hexadecimal digits (1103)\n"
    "  --baud RATE      line rate in baud, for the answer delays and a serial device (15625)\n"
    "  --device PATH    a serial device to answer on instead of a pseudo-terminal\n"
    "  --line-echoes    the line echoes every byte itself (a real shared line): do not echo\n"
    "                   and do not take our own answers for requests\n"
    "  --seed N         seed of the engine's randomness (1)\n"
    "  --trouble overheating|stalling\n"
    "                   the engine overheats (coolant above 105 C a few seconds after the\n"
    "                   start, then about every minute) or stalls at idle now and then\n"
    "  --faulty-actuator NAME\n"
    "                   that actuator does nothing when tested, though the test is accepted\n"
    "                   (rpm-control, fix-advance, iac-calibration, egr-solenoid,\n"
    "                   egr-stepper, radiator-fan, canister-purge, fuel-pump)\n"
    "  --silent         echo what is sent but answer nothing, as an ECU switched off\n"
    "  --turnaround MS  the ECU's thinking time before each answer, on top of the bytes'\n"
    "                   time on the line, 10 bits a byte at the baud rate (3); above the\n"
    "                   sample interval it answers late (also --answer-delay MS)\n"
    "  --latency MS     the interface passes what it hears on only this long after the first\n"
    "                   byte it holds, as an adapter's latency timer does (0: at once)\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "  Runs until interrupted (SIGINT or SIGTERM).\n";

namespace {

// Upper limit, inclusive, for --turnaround, --answer-delay and --latency: 10000 is accepted and
// 10001 refused.
constexpr std::uint32_t kLongestDelayMs = 10'000;

// Reads an unsigned decimal number that must fill the whole text. A sign such as "-5" fails, an
// overflow such as "99999999999" gives result_out_of_range, and "0x10" leaves text over, so all
// three are refused.
bool ParseNumber(const std::string& text, std::uint32_t& value) {
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  // The empty check comes first in the expression, but from_chars already fails on empty input;
  // value may be partly written only when this returns false.
  return !text.empty() && error == std::errc() && next == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A value option given as the last argument fails this test and falls through to the
    // unknown-or-incomplete error.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--line-echoes") {
      options.lineEchoes = true;
    } else if (arg == "--silent") {
      options.silent = true;
    } else if (arg == "--identity" && hasValue) {
      options.identity = args[++i];
      if (!ParseIdentity(options.identity)) {
        error = "--identity wants four hexadecimal digits, not '" + options.identity + "'";
        return std::nullopt;
      }
    } else if (arg == "--trouble" && hasValue) {
      const std::optional<EngineTrouble> trouble = EngineTroubleNamed(args[++i]);
      // "none" may be a known name, but it is refused here, because naming no trouble is what
      // leaving the option out does.
      if (!trouble || *trouble == EngineTrouble::kNone) {
        error = "--trouble wants overheating or stalling, not '" + args[i] + "'";
        return std::nullopt;
      }
      options.trouble = *trouble;
    } else if (arg == "--faulty-actuator" && hasValue) {
      const std::optional<EngineTest> actuator = FaultyActuatorNamed(args[++i]);
      if (!actuator) {
        error = "--faulty-actuator wants one of " + std::string(kFaultyActuatorNames) +
                ", not '" + args[i] + "'";
        return std::nullopt;
      }
      options.faultyActuator = *actuator;
    } else if (arg == "--baud" && hasValue) {
      // Zero is refused after parsing, because a rate of 0 baud would give no byte timing.
      if (!ParseNumber(args[++i], options.baudRate) || options.baudRate == 0) {
        error = "--baud wants a whole number of baud above 0, not '" + args[i] + "'";
        return std::nullopt;
      }
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], options.seed)) {
        error = "--seed wants a whole number, not '" + args[i] + "'";
        return std::nullopt;
      }
    } else if ((arg == "--turnaround" || arg == "--answer-delay" || arg == "--latency") &&
               hasValue) {
      // --turnaround and --answer-delay write the same field, so whichever comes last wins.
      std::uint32_t& ms = arg == "--latency" ? options.latencyMs : options.answerDelayMs;
      if (!ParseNumber(args[++i], ms) || ms > kLongestDelayMs) {
        error = arg + " wants a whole number of milliseconds up to " +
                std::to_string(kLongestDelayMs) + ", not '" + args[i] + "'";
        return std::nullopt;
      }
    } else if (arg == "--device" && hasValue) {
      options.device = args[++i];
      // An empty path is refused here; otherwise the simulator would open a pseudo-terminal in
      // place of the device.
      if (options.device.empty()) {  // not a pseudo-terminal in its place
        error = "--device wants the path of a serial device";
        return std::nullopt;
      }
    } else {
      // Also reached by a known option that lacks its value, for example a trailing --baud.
      error = "unknown or incomplete option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace rizazovoz::ecusim
