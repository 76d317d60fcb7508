/*
 * Checks how the simulator's command line is parsed: that every option sets its field, what the
 * defaults are, that numbers are read as plain decimal, and that each refused command line comes
 * back as nullopt with a non-empty error.
 */
#include "ecusim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rizazovoz::ecusim {
namespace {

TEST(EcusimOptions, TurnaroundIsTheEcusThinkingTime) {
  std::string error;
  // Sets answerDelayMs, the same field that --answer-delay sets.
  const auto options = ParseOptions({"--turnaround", "20"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_EQ(options->answerDelayMs, 20u);
  // 10001 ms is one above the 10,000 ms limit, so it is refused.
  EXPECT_FALSE(ParseOptions({"--turnaround", "10001"}, error).has_value());
}

TEST(EcusimOptions, EveryOptionTakesEffect) {
  std::string error;
  const auto options = ParseOptions({"--identity", "17e2", "--baud", "7812", "--device",
                                     "/dev/ttyUSB1", "--line-echoes", "--seed", "42",
                                     "--answer-delay", "120", "--latency", "16", "--trouble",
                                     "stalling", "--faulty-actuator", "egr-stepper"},
                                    error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_EQ(options->identity, "17e2");
  EXPECT_EQ(options->baudRate, 7812u);
  EXPECT_EQ(options->device, "/dev/ttyUSB1");
  EXPECT_TRUE(options->lineEchoes);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->answerDelayMs, 120u);
  EXPECT_EQ(options->latencyMs, 16u);
  EXPECT_EQ(options->trouble, EngineTrouble::kStalling);
  EXPECT_EQ(options->faultyActuator, EngineTest::kEgrStep);
  // Dereferencing the optional directly assumes the parse succeeds.
  EXPECT_EQ(ParseOptions({"--trouble", "overheating"}, error)->trouble, EngineTrouble::kOverheating);

  // An empty argument list is valid and gives every default.
  const auto defaults = ParseOptions({}, error);
  ASSERT_TRUE(defaults.has_value());
  EXPECT_EQ(defaults->identity, "1103");
  EXPECT_EQ(defaults->baudRate, 15625u);
  EXPECT_TRUE(defaults->device.empty());  // a pseudo-terminal
  EXPECT_EQ(defaults->answerDelayMs, 3u);
  EXPECT_EQ(defaults->latencyMs, 0u);
  EXPECT_EQ(defaults->trouble, EngineTrouble::kNone);
  EXPECT_EQ(defaults->faultyActuator, EngineTest::kNone);
  EXPECT_FALSE(defaults->help);
  EXPECT_FALSE(defaults->version);
  EXPECT_TRUE(ParseOptions({"--help"}, error)->help);
  EXPECT_TRUE(ParseOptions({"--version"}, error)->version);

  // Numbers are decimal, leading zeros or not.
  const auto zeros = ParseOptions({"--baud", "07812", "--seed", "010"}, error);
  ASSERT_TRUE(zeros.has_value()) << error;
  EXPECT_EQ(zeros->baudRate, 7812u);
  EXPECT_EQ(zeros->seed, 10u);
  // Parsing stops at the 'x', and text is left over, so the whole value is refused.
  EXPECT_FALSE(ParseOptions({"--seed", "0x10"}, error).has_value());
}

TEST(EcusimOptions, RefusedCommandLinesSayWhy) {
  const std::vector<std::vector<std::string>> refused = {
      {"--identity", "110"},                                               // three digits
      {"--identity"},                                                      // no value
      {"--baud", "0"},       {"--baud", "-5"}, {"--baud", "99999999999"},  // beyond 32 bits
      {"--seed", "x"},       {"--device", ""},  // would run on a pseudo-terminal instead of the
                                                // device
      {"--answer-delay", "-1"}, {"--latency", "10001"},
      {"--trouble", "none"}, {"--trouble", "Overheating"}, {"--trouble"},
      {"--faulty-actuator", "none"}, {"--faulty-actuator"},
      {"--verbose"},
  };
  for (const auto& args : refused) {
    // Labels each case with its option and first value, so a failure shows which command line it
    // was.
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " '" + args[1] + "'" : ""));
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error).has_value());
    // Each refusal must say why, not just return nullopt.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace rizazovoz::ecusim
