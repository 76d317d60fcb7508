#include "actuators/actuator_activity.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rizazovoz {
namespace {

using M = ActuatorMode;

// One step of the conversation: a command taken by the poller (or none), then what the
// window sees at its next refresh.
struct Step {
  std::optional<M> commanded;
  bool wanted;  // the poller still waits for the acknowledgement
  bool connected;
  int held;
  const char* text;
};

void Follow(const std::vector<Step>& steps) {
  ActuatorActivity activity;
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    if (step.commanded) activity.Commanded(*step.commanded);
    activity.Observe(step.wanted, step.connected);
    EXPECT_EQ(activity.heldTest(), step.held);
    EXPECT_EQ(activity.Text(), step.text);
  }
}

TEST(ActuatorActivity, ATestRunsFromItsAcknowledgementToTheAcknowledgementOfCancel) {
  Follow({
      {std::nullopt, false, true, 0, ""},
      {M::RpmControl, true, true, 0, "Starting RPM Control: waiting for the ECU"},
      {std::nullopt, true, true, 0, "Starting RPM Control: waiting for the ECU"},  // unanswered
      {std::nullopt, false, true, 1, "RPM Control running: Cancel ends it"},
      {M::Cancel, true, true, 1, "Ending RPM Control: waiting for the ECU"},
      {std::nullopt, false, true, 0, ""},
  });
}

TEST(ActuatorActivity, TheNewestCommandIsTheOneThatCounts) {
  Follow({
      // Another test chosen while one runs: the ECU holds the new one once it answers.
      {M::RadFanControl, false, true, 6, "Radiator Fan Control running: Cancel ends it"},
      {M::FuelPumpControl, true, true, 6, "Starting Fuel Pump Control: waiting for the ECU"},
      {std::nullopt, false, true, 8, "Fuel Pump Control running: Cancel ends it"},
      // Cancel pressed before the ECU took the test: nothing is left running.
      {M::FixAdvance, true, true, 8, "Starting Fix Advance: waiting for the ECU"},
      {M::Cancel, true, true, 8, "Ending Fuel Pump Control: waiting for the ECU"},
      {std::nullopt, false, true, 0, ""},
      // Cancel with nothing running still goes out, and says so.
      {M::Cancel, true, true, 0, "Cancel sent: waiting for the ECU"},
      {std::nullopt, false, true, 0, ""},
  });
}

TEST(ActuatorActivity, ALostConnectionEndsWhatWasRunningOrUnderWay) {
  Follow({
      {M::EgrStepControl, false, true, 5, "EGR Stepper Control running: Cancel ends it"},
      {std::nullopt, false, false, 0, ""},
      {M::IacCalibration, true, true, 0, "Starting IAC Calibration: waiting for the ECU"},
      // The poller withdraws the request: its flag falls, yet no acknowledgement came.
      {std::nullopt, false, false, 0, ""},
      {std::nullopt, false, true, 0, ""},
  });
}

}  // namespace
}  // namespace rizazovoz
