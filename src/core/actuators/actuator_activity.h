#pragma once
// What the ECU is doing with the actuator tests, as far as the program can tell: a test
// commanded by "Set" holds the ECU from its acknowledgement until Cancel is acknowledged.
// The poller keeps a command's request raised until the ECU acknowledges it, so watching
// that request is enough to follow the ECU; a lost connection withdraws the request, and
// no test is known to run after it.
#include <optional>
#include <string>

#include "protocol/ecu_frame.h"

namespace rizazovoz {

class ActuatorActivity {
 public:
  // The poller took `mode` (Cancel included) to send.
  void Commanded(ActuatorMode mode);
  // At each refresh: whether the poller still waits to have its last command acknowledged,
  // and whether an ECU is connected.
  void Observe(bool commandWanted, bool connected);

  // The test the ECU holds by its last acknowledgement, 0 when none.
  int heldTest() const { return heldTest_; }
  // The command sent but not yet acknowledged.
  std::optional<ActuatorMode> pending() const { return pending_; }
  // For the window: the running test and the command under way, or empty when the ECU is
  // left to itself.
  std::string Text() const;

 private:
  int heldTest_ = 0;
  std::optional<ActuatorMode> pending_;
};

}  // namespace rizazovoz
