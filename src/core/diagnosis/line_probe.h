#pragma once
// Asks the ECU for its identity through an interface, the way the program connects, and
// listens: does the interface echo the request (the line is shared, so a powered, wired
// interface always does), and does the ECU answer? Tries each rate in turn until the ECU
// answers, then closes the interface again.
//
// No waiting and no thread: Step() does what can be done now and returns at once, so that a
// window's timer (or a loop with a pause) drives it and the time can be a test's.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/frame_receiver.h"
#include "transport/device_library.h"

namespace rizazovoz {

struct RateTrial {
  std::uint32_t baudRate = 0;
  bool rateRefused = false;            // the device would not run at it
  bool echoed = false;                 // the request came back first, byte for byte
  std::vector<std::uint8_t> received;  // everything heard, up to 32 bytes, for the report
  std::optional<std::array<std::uint8_t, 2>> identity;  // the ECU's answer
  // From the step that found the echo whole to the one that found the answer whole: the
  // ECU's turnaround plus the answer's own line time, to within one step of the probe.
  std::optional<std::chrono::microseconds> echoToAnswer;
};

struct LineProbeResult {
  bool interfaceFound = false;
  std::string openError;  // the interface was listed but could not be opened and set up
  std::vector<RateTrial> trials;
  bool lostMidway = false;  // the interface went away during the trials

  // The trial in which the ECU answered; nothing when it never did.
  const RateTrial* Answered() const;
  bool AnyEcho() const;
};

class LineProbe {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  // How long each rate is given for the echo and the answer.
  static constexpr std::chrono::milliseconds kListenTime{600};

  // `rates` in the order to try them; the devices must outlive the probe.
  LineProbe(DeviceLibrary& devices, std::string description, std::vector<std::uint32_t> rates);
  ~LineProbe();
  LineProbe(const LineProbe&) = delete;
  LineProbe& operator=(const LineProbe&) = delete;

  // Does the next piece of work; true once the probe is over and the device closed.
  bool Step(time_point now);
  bool finished() const { return stage_ == Stage::kDone; }
  const LineProbeResult& result() const { return result_; }

 private:
  enum class Stage { kFind, kSend, kListen, kDone };
  std::optional<time_point> echoHeardAt_;  // in the trial under way

  void Find();
  void Send(time_point now);
  void Listen(time_point now);
  void Finish();
  bool Lost(DeviceStatus status);

  DeviceLibrary& devices_;
  const std::string description_;
  const std::vector<std::uint32_t> rates_;
  Stage stage_ = Stage::kFind;
  DeviceHandle handle_ = DeviceHandle::kNone;
  std::size_t rateIndex_ = 0;
  time_point deadline_{};
  FrameReceiver receiver_;
  LineProbeResult result_;
};

// The stored rate first, then the line's other standard rate (7812 and 15625).
std::vector<std::uint32_t> RatesToTry(std::uint32_t storedRate);

}  // namespace rizazovoz
