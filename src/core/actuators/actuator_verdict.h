#pragma once
// Whether an actuator responded to its test, judged from the values the ECU reported while
// the test ran and for a few seconds after it: each test has a rule over the values it should
// change. Where none of this ECU's values can show the actuator at work, the answer says so
// rather than guess.
#include <optional>
#include <string>
#include <string_view>

#include "actuators/test_recording.h"

namespace rizazovoz {

enum class ActuatorVerdict { kResponded, kDidNotRespond, kCannotBeJudged };

// "responded", "did not respond", "cannot be judged".
std::string_view VerdictText(ActuatorVerdict verdict);

struct ActuatorJudgement {
  ActuatorVerdict verdict = ActuatorVerdict::kCannotBeJudged;
  std::string evidence;  // in words, for the window and the report
  bool operator==(const ActuatorJudgement&) const = default;
};

// Which of the values the rules read this ECU reports: the slots it has, and the status bit
// of each flag an on/off test may switch (none when its flag is not among the bits received).
struct EcuSignals {
  bool ignAdvance = true;
  bool iacAdjMon = true;
  bool egr = true;
  bool evapPurge = true;
  bool batteryVolts = true;
  std::optional<int> radiatorFanBit;
  std::optional<int> canisterPurgeBit;
  std::optional<int> egrValveBit;
  std::optional<int> fuelPumpBit;
};

EcuSignals SignalsOf(std::string_view identity);

// The fixed advance that "Fix Advance" holds, in degrees.
inline constexpr int kFixedAdvance = 16;
// The engine speed "RPM Control" should hold for the value it sent.
int TargetIdleRpm(int value);

ActuatorJudgement Judge(const TestRecording& recording, const EcuSignals& ecu);

// A test that was run, as the window shows it and the workshop report lists it.
struct JudgedTest {
  std::string title;  // "Fix Advance", ...
  TestRecording recording;
  ActuatorJudgement judgement;
};

JudgedTest JudgedTestOf(TestRecording recording, const EcuSignals& ecu);
// "Fix Advance: responded, ignition advance read at 16° ...", in one line.
std::string VerdictLine(const JudgedTest& judged);

}  // namespace rizazovoz
