#pragma once
// What the programs' command lines share: CLI11 set up the same way, and the same report of
// a command line that cannot be used.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "sim/engine_model.h"

namespace rizazovoz {

// Runs the parser on `arguments` (without the program name). Empty on success, else the
// reason in one line. --help and --version are options of the programs, not CLI11's.
std::string ParseWith(CLI::App& app, std::vector<std::string> arguments);

// "--port PATH": a path, never empty (an empty one would read as "find the interface").
CLI::Option* AddPortOption(CLI::App& app, std::string& path);

// "--simulate[=IDENTITY]": a flag, or four hexadecimal digits.
CLI::Option* AddSimulateOption(CLI::App& app, std::string& identity);

// "--sim-trouble overheating|stalling": the simulated engine's trouble. Only with --simulate:
// after parsing, TakeSimTrouble says so when it was given without.
CLI::Option* AddSimTroubleOption(CLI::App& app, std::string& name);
// The trouble named (kNone when the option was not given); the reason when it cannot be used.
std::string TakeSimTrouble(const CLI::Option& option, const std::string& name, bool simulate,
                           EngineTrouble& trouble);

// "--sim-faulty-actuator NAME": an actuator of the simulated engine that does nothing when
// tested (FaultyActuatorNamed). Only with --simulate, as --sim-trouble.
CLI::Option* AddSimFaultyActuatorOption(CLI::App& app, std::string& name);
std::string TakeSimFaultyActuator(const CLI::Option& option, const std::string& name,
                                  bool simulate, EngineTest& actuator);

// "--capture FILE" and "--replay FILE", the latter excluding the other interfaces.
void AddCaptureOptions(CLI::App& app, std::string& capturePath, std::string& replayPath,
                       CLI::Option* simulate, CLI::Option* port);

// For every option that takes a whole number, before any range check: the number as typed,
// in decimal. CLI11 would read "0100" as octal (64) and "0x64" as hexadecimal; leading zeros
// are dropped here and anything but an optional sign and digits is refused.
CLI::Validator DecimalWholeNumber();

// For an option that takes a real number: decimal digits with an optional point and
// exponent, finite ("nan", "inf" and hexadecimal forms are refused).
CLI::Validator FiniteDecimalNumber();

// An identity as the ECU sends it, four hexadecimal digits, in upper case; false otherwise.
bool NormaliseIdentity(std::string& identity);

}  // namespace rizazovoz
