/*
 * Applies one alarm condition to each sample with hysteresis. It raises on passing the limit,
 * clears only once the value is back by the band, and reports just those transitions.
 */
#include "watch/alarm_watch.h"

#include <cmath>

#include "watch/channel_number.h"

namespace rizazovoz {
namespace {

constexpr double kDefaultBandShare = 0.02;

bool AnyCurrentFault(const LiveValues& values) {
  return values.faultFlags[0] != 0 || values.faultFlags[1] != 0 || values.faultFlags[4] != 0;
}

}  // namespace

AlarmWatch::AlarmWatch(ValueCondition condition)
    : condition_(std::move(condition)),
      channel_(condition_.channel),
      band_(condition_.hysteresis.value_or(std::fabs(condition_.limit) * kDefaultBandShare)) {}

AlarmWatch::Change AlarmWatch::Offer(const LiveValues& values,
                                     std::chrono::steady_clock::time_point now) {
  using Kind = ValueCondition::Kind;
  bool beyond = false;  // past the limit: raise
  bool back = false;    // back by the band: clear
  if (condition_.kind == Kind::kNewFault) {
    beyond = AnyCurrentFault(values);
    back = !beyond;
    lastValue_ = beyond ? 1 : 0;
  } else {
    const double value = ChannelNumber(channel_, values);
    lastValue_ = value;
    const bool upward = condition_.kind == Kind::kAbove || condition_.kind == Kind::kRisesThrough;
    beyond = upward ? value > condition_.limit : value < condition_.limit;
    // For CTS>105~3 at 103, the value is not beyond (103 > 105 is false) and not back (103 <= 102
    // is false), so a raised alarm stays raised.
    back = upward ? value <= condition_.limit - band_ : value >= condition_.limit + band_;
  }
  if (!raisedAt_ && beyond) {
    raisedAt_ = now;
    return Change::kRaised;
  }
  if (raisedAt_ && back) {
    raisedAt_.reset();
    return Change::kCleared;
  }
  return Change::kNone;
}

}  // namespace rizazovoz
