#pragma once
// The values an actuator test should change, recorded with their times from "Set" until a
// few seconds after "Cancel", so that the test can be judged and plotted afterwards. A few
// seconds before "Set" are kept as well: they show where the engine stood.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "livedata/live_values.h"

namespace rizazovoz {

// One reading of the values that any actuator test can move.
struct TestSample {
  double seconds = 0;  // from the "Set" of the test; negative before it
  int engineSpeed = 0;
  int targetIdle = 0;
  int ignAdvance = 0;
  int iacAdjMon = 0;
  int egr = 0;
  int evapPurge = 0;
  float batteryVolts = 0;
  std::array<std::uint8_t, 5> statusFlags{};
};

TestSample SampleOf(const LiveValues& values, double seconds);

struct TestRecording {
  int test = 0;                         // 1..8
  int value = 0;                        // the value "Set" sent with it
  std::optional<double> cancelSeconds;  // from "Set"; none when the test was not ended
  std::vector<TestSample> samples;      // in time order, the ones before "Set" first
};

// Fed after every poll with the current values and the time on a steady clock (seconds,
// any origin). Records one test at a time: a new "Set" ends the one under way.
class TestRecorder {
 public:
  static constexpr double kBeforeSeconds = 3.0;     // kept from before "Set"
  static constexpr double kAfterSeconds = 4.0;      // recorded after "Cancel"
  static constexpr double kLongestSeconds = 300.0;  // of a test; later samples are dropped

  void Started(int test, int value, double now);
  void Cancelled(double now);
  void Feed(const LiveValues& values, double now);

  bool recording() const { return current_.has_value(); }
  // The test that has just ended, once: its recording is complete.
  std::optional<TestRecording> TakeFinished();

 private:
  void Finish();

  std::deque<TestSample> before_;  // absolute times while nothing is recorded
  std::optional<TestRecording> current_;
  double startedAt_ = 0;
  std::optional<TestRecording> finished_;
};

}  // namespace rizazovoz
