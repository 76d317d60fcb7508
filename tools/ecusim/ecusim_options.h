#pragma once
// The command line of ecusim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/engine_model.h"

namespace rizazovoz::ecusim {

struct Options {
  std::string identity = "1103";
  std::uint32_t baudRate = 15625;
  std::string device;       // empty: a new pseudo-terminal
  bool lineEchoes = false;  // a real shared line echoes: do not echo, ignore our own answers
  std::uint32_t seed = 1;
  EngineTrouble trouble = EngineTrouble::kNone;  // the engine overheats or stalls now and then
  EngineTest faultyActuator = EngineTest::kNone;  // does nothing when tested
  bool silent = false;  // echo, but never answer: an ECU switched off
  std::uint32_t answerDelayMs = 3;  // the ECU's thinking time before each answer
  std::uint32_t latencyMs = 0;      // the interface holds what it hears this long (0: not at all)
  bool help = false;
  bool version = false;
};

// Nothing, with the reason in error, for a command line that cannot be used.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace rizazovoz::ecusim
