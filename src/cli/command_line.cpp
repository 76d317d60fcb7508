/*
 * Sets up the options the programs' command lines share on a CLI::App and runs the parse, turning
 * a CLI11 parse error into one line of text. Each Add function binds an option to the caller's
 * string with a check that returns empty to accept or the reason to refuse. The Take functions run
 * after a successful parse, when those checks have vetted the names, and add the rule that
 * simulation extras need --simulate.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace rizazovoz {

// Takes the vector by value, so the reversal below does not reorder the caller's arguments.
std::string ParseWith(CLI::App& app, std::vector<std::string> arguments) {
  // CLI11 takes the arguments last first.
  std::reverse(arguments.begin(), arguments.end());
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    // A ParseError with empty text falls back to the error's class name, so a failure never comes
    // back as the empty string that means success.
    std::string reason = error.what();
    if (reason.empty()) reason = error.get_name();
    return reason;
  }
  return {};
}

CLI::Option* AddPortOption(CLI::App& app, std::string& path) {
  return app.add_option("--port", path)->type_name("PATH")->check([](const std::string& p) {
    return p.empty() ? std::string("--port needs the path of a serial port") : std::string();
  });
}

CLI::Option* AddSimulateOption(CLI::App& app, std::string& identity) {
  // expected(0, 1) lets --simulate stand alone; the check then sees an empty text and accepts it.
  // NormaliseIdentity rewrites its argument, so it works on a copy and the bound string keeps the
  // digits as typed.
  return app.add_option("--simulate", identity)->expected(0, 1)->check([](const std::string& id) {
    std::string copy = id;
    return copy.empty() || NormaliseIdentity(copy)
               ? std::string()
               : "the ECU identity must be four hexadecimal digits, not \"" + id + "\"";
  });
}

CLI::Option* AddSimTroubleOption(CLI::App& app, std::string& name) {
  return app.add_option("--sim-trouble", name)
      ->type_name("overheating|stalling")
      ->check([](const std::string& text) {
        return text == "overheating" || text == "stalling"
                   ? std::string()
                   : "--sim-trouble takes overheating or stalling, not \"" + text + "\"";
      });
}

std::string TakeSimTrouble(const CLI::Option& option, const std::string& name, bool simulate,
                           EngineTrouble& trouble) {
  // When the option was not given, `trouble` is left as the caller set it.
  if (option.count() == 0) return {};
  if (!simulate) {
    return "--sim-trouble makes the simulated engine misbehave: it needs --simulate";
  }
  // The dereference leans on the check, which lets through only "overheating" and "stalling"; call
  // this only after ParseWith returned empty.
  trouble = *EngineTroubleNamed(name);
  return {};
}

CLI::Option* AddSimFaultyActuatorOption(CLI::App& app, std::string& name) {
  return app.add_option("--sim-faulty-actuator", name)
      ->type_name("NAME")
      ->check([](const std::string& text) {
        return FaultyActuatorNamed(text)
                   ? std::string()
                   : "--sim-faulty-actuator takes one of " + std::string(kFaultyActuatorNames) +
                         ", not \"" + text + "\"";
      });
}

std::string TakeSimFaultyActuator(const CLI::Option& option, const std::string& name,
                                  bool simulate, EngineTest& actuator) {
  if (option.count() == 0) return {};
  if (!simulate) {
    return "--sim-faulty-actuator breaks an actuator of the simulated engine: it needs --simulate";
  }
  // The option's check accepted `name` only when FaultyActuatorNamed gave a value for it, so after
  // a successful parse it gives one here too.
  actuator = *FaultyActuatorNamed(name);
  return {};
}

void AddCaptureOptions(CLI::App& app, std::string& capturePath, std::string& replayPath,
                       CLI::Option* simulate, CLI::Option* port) {
  const auto named = [](const std::string& path) {
    return path.empty() ? std::string("needs the name of a file") : std::string();
  };
  app.add_option("--capture", capturePath)->type_name("FILE")->check(named);
  // --replay excludes --simulate and --port, while --capture may go with any of them.
  app.add_option("--replay", replayPath)
      ->type_name("FILE")
      ->check(named)
      ->excludes(simulate)
      ->excludes(port);
}

CLI::Validator DecimalWholeNumber() {
  return CLI::Validator(
      [](std::string& text) {
        // `digits` is 1 when a sign leads, which keeps the sign out of the digit test and the zero
        // stripping; a lone sign or an empty text is refused.
        const std::size_t digits = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
        if (text.size() == digits ||
            !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                         [](unsigned char ch) { return std::isdigit(ch); })) {
          return "a whole number in decimal, not \"" + text + "\"";
        }
        // Leading zeros after the sign are erased, and an all-zero number keeps its last zero:
        // "0100" becomes "100", "-007" becomes "-7", "000" becomes "0".
        const std::size_t significant = text.find_first_not_of('0', digits);
        text.erase(digits,
                   (significant == std::string::npos ? text.size() - 1 : significant) - digits);
        return std::string();
      },
      "DECIMAL");
}

CLI::Validator FiniteDecimalNumber() {
  return CLI::Validator(
      [](const std::string& text) {
        double value = 0;
        // std::from_chars refuses a leading '+', so it is stepped over; a '-' is left for
        // from_chars to read.
        const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
        const char* end = text.data() + text.size();
        const auto [next, error] = std::from_chars(begin, end, value);
        // Refused: empty text, text cut short by a character from_chars stops at ("0x10" stops at
        // 'x', "1e" at 'e'), values out of range, and the infinities and NaN that from_chars does
        // read.
        if (error != std::errc() || next != end || !std::isfinite(value)) {
          return "a number in decimal, not \"" + text + "\"";
        }
        return std::string();
      },
      "DECIMAL");
}

bool NormaliseIdentity(std::string& identity) {
  // Upper-cases in place as it checks, so on false the characters before the first bad one are
  // already changed; "ab1f" becomes "AB1F" and returns true.
  if (identity.size() != 4) return false;
  for (char& ch : identity) {
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return true;
}

}  // namespace rizazovoz
