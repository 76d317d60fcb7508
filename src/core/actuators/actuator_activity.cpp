/*
 * Follows an actuator command from the moment the poller takes it until the ECU acknowledges it,
 * then remembers the test it started. Observe must run at each refresh for that hand-over, and
 * Text reads both states.
 */
#include "actuators/actuator_activity.h"

#include "actuators/actuator_tests.h"

namespace rizazovoz {
namespace {

std::string TitleOf(int test) {
  return std::string(ActuatorTests()[static_cast<std::size_t>(test - 1)].title);
}

}  // namespace

void ActuatorActivity::Commanded(ActuatorMode mode) { pending_ = mode; }

void ActuatorActivity::Observe(bool commandWanted, bool connected) {
  if (!connected) {
    heldTest_ = 0;
    pending_.reset();
    return;
  }
  // The command counts as acknowledged once the poller stops asking. A started test then becomes
  // the held one, and a mode of value 0 clears it.
  if (pending_ && !commandWanted) {
    heldTest_ = static_cast<int>(*pending_);
    pending_.reset();
  }
}

std::string ActuatorActivity::Text() const {
  if (pending_) {
    const int test = static_cast<int>(*pending_);
    if (test != 0) return "Starting " + TitleOf(test) + ": waiting for the ECU";
    if (heldTest_ != 0) return "Ending " + TitleOf(heldTest_) + ": waiting for the ECU";
    return "Cancel sent: waiting for the ECU";
  }
  if (heldTest_ != 0) return TitleOf(heldTest_) + " running: Cancel ends it";
  return {};
}

}  // namespace rizazovoz
