#pragma once
// One alarm: raised when its value passes the limit, cleared only once it is back by the
// hysteresis, so that a value sitting on the limit does not chatter:
//   "CTS>105~3"  raised above 105, cleared at or below 102
//   "Batt Volts*10<120"  raised below 120, cleared at or above 122.4 (the default band)
//   "fault"      raised while any current fault bit is set
// Without "~" the band is 2 % of the limit. Crossing conditions (>> <<) act as > and <.
#include <chrono>
#include <optional>

#include "livedata/live_values.h"
#include "logger/parameter_table.h"
#include "watch/value_condition.h"

namespace rizazovoz {

class AlarmWatch {
 public:
  enum class Change { kNone, kRaised, kCleared };

  explicit AlarmWatch(ValueCondition condition);

  // The next sample and the time it was taken.
  Change Offer(const LiveValues& values, std::chrono::steady_clock::time_point now);

  bool raised() const { return raisedAt_.has_value(); }
  std::optional<std::chrono::steady_clock::time_point> raisedAt() const { return raisedAt_; }
  const ValueCondition& condition() const { return condition_; }
  double band() const { return band_; }
  // The value of the last sample (0 before the first; for "fault", 1 while one is set).
  double lastValue() const { return lastValue_; }

 private:
  ValueCondition condition_;
  Channel channel_;
  double band_;
  std::optional<std::chrono::steady_clock::time_point> raisedAt_;
  double lastValue_ = 0;
};

}  // namespace rizazovoz
