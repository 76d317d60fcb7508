// The echo, answer and identity checks, against the simulated interface and ECU.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diagnosis/diagnosis_report.h"
#include "diagnosis_fixture.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

using ::testing::HasSubstr;

// In simulated mode the four checks before these are skipped.
constexpr int kEcho = 4, kAnswer = 5, kIdentity = 6;  // indexes of checks 5 to 7

// One simulated setup per case: what the ECU and interface do, the rate the doctor has stored, and
// the verdicts and a report phrase expected.
struct LineCase {
  const char* name;
  std::string identity = "1103";
  bool silent = false;
  bool echo = true;
  std::uint32_t ecuRate = 15625;
  // Set only with ecuRate 7812. With it the ECU is reached only at its own rate, so a doctor
  // stored at 15625 finds it on the second rate tried.
  bool ecuRateFixed = false;
  std::uint32_t storedRate = 15625;
  int thinkMs = 3;  // the ECU's turnaround
  Verdict echoVerdict, answerVerdict, identityVerdict;
  const char* expectedText;  // somewhere in the report
};

class LineChecks : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineChecks, GiveTheVerdictsAndFixes) {
  const LineCase& c = GetParam();
  ManualClock clock;
  SimulatedEcuConfig config;
  config.identity = c.identity;
  config.echo = c.echo;
  config.baudRate = c.ecuRate;
  config.fixedBaudRate = c.ecuRateFixed;
  config.processingDelay = std::chrono::milliseconds(c.thinkMs);
  SimulatedDeviceLibrary devices(clock, config);
  // A silent ECU still echoes when echo is on. IgnitionOff thus passes the echo and fails the
  // answer; Unpowered, silent and without echo, fails the echo and skips the rest.
  devices.SetSilent(c.silent);
  DoctorOptions options;
  options.simulated = true;
  options.baudRate = c.storedRate;

  const std::vector<CheckResult> results = Diagnose(options, devices, clock);
  SCOPED_TRACE(Describe(results));
  for (int check = 0; check < 4; ++check) EXPECT_EQ(results[check].verdict, Verdict::kSkipped);
  EXPECT_EQ(results[kEcho].verdict, c.echoVerdict);
  EXPECT_EQ(results[kAnswer].verdict, c.answerVerdict);
  EXPECT_EQ(results[kIdentity].verdict, c.identityVerdict);
  EXPECT_THAT(ReportText(results), HasSubstr(c.expectedText));
  // The doctor must have closed the interface once it is finished, whatever the verdicts.
  EXPECT_FALSE(devices.isOpen()) << "the interface is left closed";
}

// Each case's name becomes its test name through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Simulated, LineChecks,
    ::testing::Values(LineCase{.name = "Healthy",
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kPassed,
                               .expectedText = "ECU 1103, fully described"},
                      LineCase{.name = "IgnitionOff",
                               .silent = true,
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kFailed,
                               .identityVerdict = Verdict::kSkipped,
                               .expectedText = "no answer at 15625 or 7812 baud"},
                      LineCase{.name = "NoEcho",
                               .echo = false,
                               .echoVerdict = Verdict::kFailed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kPassed,
                               .expectedText = "what is sent does not come back"},
                      LineCase{.name = "Unpowered",
                               .silent = true,
                               .echo = false,
                               .echoVerdict = Verdict::kFailed,
                               .answerVerdict = Verdict::kSkipped,
                               .identityVerdict = Verdict::kSkipped,
                               .expectedText = "vehicle side has no power"},
                      LineCase{.name = "OtherRate",
                               .ecuRate = 7812,
                               .ecuRateFixed = true,
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kFailed,
                               .identityVerdict = Verdict::kPassed,
                               .expectedText = "answers at 7812 baud, not at 15625 as set"},
                      LineCase{.name = "StoredSlowRate",
                               .ecuRate = 7812,
                               .ecuRateFixed = true,
                               .storedRate = 7812,
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kPassed,
                               .expectedText = "answered at 7812 baud"},
                      // Seen in steps of 5 ms: the echo at 5, the answer (its request's
                      // and its own bytes on the line and 20 ms of thinking: 25.1) at 30;
                      // 25 ms less the answer's 3.2 on the line.
                      LineCase{.name = "SlowToTurnRound",
                               .thinkMs = 20,
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kPassed,
                               .expectedText = "it turned round in about 22 ms, so the line "
                                               "carries at most 28 reads a second"},
                      LineCase{.name = "UnlistedEcu",
                               .identity = "ABCD",
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kWarning,
                               .expectedText = "ECU ABCD is not one the tables describe"},
                      LineCase{.name = "Obd2Ecu",
                               .identity = "1B34",
                               .echoVerdict = Verdict::kPassed,
                               .answerVerdict = Verdict::kPassed,
                               .identityVerdict = Verdict::kWarning,
                               .expectedText = "OBD2 ECU (class 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored rate comes first, then each standard rate not already listed. 15625 adds only 7812,
// while 9600 is followed by both.
TEST(LineChecks, ANonStandardStoredRateTriesBothStandardRatesAfterIt) {
  EXPECT_EQ(RatesToTry(15625), (std::vector<std::uint32_t>{15625, 7812}));
  EXPECT_EQ(RatesToTry(7812), (std::vector<std::uint32_t>{7812, 15625}));
  EXPECT_EQ(RatesToTry(9600), (std::vector<std::uint32_t>{9600, 15625, 7812}));
}

TEST(LineChecks, AnUnpluggedInterfaceFailsTheEchoAndSkipsTheRest) {
  ManualClock clock;
  SimulatedDeviceLibrary devices(clock, SimulatedEcuConfig{});
  // With the interface unplugged no device matches the description, so the echo check fails with
  // that finding and the answer check is skipped.
  devices.Unplug();
  DoctorOptions options;
  options.simulated = true;
  const std::vector<CheckResult> results = Diagnose(options, devices, clock);
  EXPECT_EQ(results[kEcho].verdict, Verdict::kFailed);
  EXPECT_THAT(results[kEcho].finding, HasSubstr("no interface described \"RUZ Interface\""));
  EXPECT_EQ(results[kAnswer].verdict, Verdict::kSkipped);
  EXPECT_FALSE(NothingWrong(results));
}

// The silent ECU keeps the doctor waiting, and the clock never advances over ten ticks. The
// interface is therefore still open when the doctor goes out of scope, and its destruction must
// close it.
TEST(LineChecks, ADoctorDroppedMidwayClosesTheInterface) {
  ManualClock clock;
  SimulatedDeviceLibrary devices(clock, SimulatedEcuConfig{});
  devices.SetSilent(true);
  DoctorOptions options;
  options.simulated = true;
  {
    ConnectionDoctor doctor(options, devices);
    for (int tick = 0; tick < 10; ++tick) doctor.Tick(clock.now());
    ASSERT_TRUE(devices.isOpen());
  }
  EXPECT_FALSE(devices.isOpen());
}

TEST(DiagnosisReport, NumbersEachCheckAndIndentsItsFix) {
  // The fields are title, verdict, finding and fix.
  const std::vector<CheckResult> results{{"Cable", Verdict::kPassed, "found", ""},
                                         {"Latency timer", Verdict::kWarning, "16 ms", "lower it"},
                                         {"Echo", Verdict::kSkipped, "no port", ""}};
  // Each line shows the mark in brackets, a count from 1, the title and the finding. A fix line,
  // indented seven spaces, follows only when the fix is not empty.
  EXPECT_EQ(ReportText(results),
            "[ ok ] 1. Cable: found\n"
            "[warn] 2. Latency timer: 16 ms\n"
            "       Fix: lower it\n"
            "[skip] 3. Echo: no port\n");
  EXPECT_FALSE(NothingWrong(results));
  // The warning and the skip make the whole list fail; the first, passed check alone gives true.
  EXPECT_TRUE(NothingWrong(std::span(results).first(1)));
}

}  // namespace
}  // namespace rizazovoz
