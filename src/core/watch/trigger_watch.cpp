/*
 * Keeps the previous sample's value or fault bytes, and for levels whether the level has already
 * fired, so each call can decide from this sample and the one before. Restart clears all three, so
 * the next sample counts as the first.
 */
#include "watch/trigger_watch.h"

#include "watch/channel_number.h"

namespace rizazovoz {
namespace {

// The fault bytes that hold current faults.
std::array<std::uint8_t, 3> CurrentFaults(const LiveValues& values) {
  return {values.faultFlags[0], values.faultFlags[1], values.faultFlags[4]};
}

}  // namespace

TriggerWatch::TriggerWatch(ValueCondition condition)
    : condition_(std::move(condition)), channel_(condition_.channel) {}

void TriggerWatch::Restart() {
  previous_.reset();
  previousFaults_.reset();
  spent_ = false;
}

bool TriggerWatch::Offer(const LiveValues& values) {
  using Kind = ValueCondition::Kind;
  if (condition_.kind == Kind::kNewFault) {
    const std::array<std::uint8_t, 3> faults = CurrentFaults(values);
    bool appeared = false;
    if (previousFaults_) {
      for (std::size_t i = 0; i < faults.size(); ++i) {
        // Fires on bits set now that were clear before. With 0x01 before and 0x03 now, 0x02 is new
        // and the trigger fires.
        appeared = appeared || (faults[i] & ~(*previousFaults_)[i]) != 0;
      }
    }
    previousFaults_ = faults;
    return appeared;
  }
  const double value = ChannelNumber(channel_, values);
  const double limit = condition_.limit;
  const std::optional<double> before = previous_;
  // The value is stored before the switch so that every kind compares against the latest value on
  // the next call.
  previous_ = value;
  switch (condition_.kind) {
    case Kind::kAbove:
    case Kind::kBelow: {
      const bool holds = condition_.kind == Kind::kAbove ? value > limit : value < limit;
      const bool fires = holds && !spent_;
      // spent_ follows whether the level holds, so firing again needs a sample where it did not
      // hold in between.
      spent_ = holds;
      return fires;
    }
    case Kind::kRisesThrough:
      return before && *before <= limit && value > limit;
    case Kind::kFallsThrough:
      return before && *before >= limit && value < limit;
    case Kind::kNewFault:
      break;
  }
  return false;
}

}  // namespace rizazovoz
