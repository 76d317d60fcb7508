#pragma once
// Decides, sample by sample, when a trigger condition fires:
//   above / below    on the first sample where it holds; again only after a sample where it
//                    did not (a value that stays high fires once, not at every sample);
//   rises / falls    on the sample that passes the limit, the one before being on the other
//   through          side (the first sample cannot fire);
//   fault            on a sample with a current fault bit that the sample before did not have.
#include <array>
#include <cstdint>
#include <optional>

#include "livedata/live_values.h"
#include "logger/parameter_table.h"
#include "watch/value_condition.h"

namespace rizazovoz {

class TriggerWatch {
 public:
  explicit TriggerWatch(ValueCondition condition);

  // The next sample: true when the trigger fires on it.
  bool Offer(const LiveValues& values);
  // Forgets the samples seen: the next one is taken as the first.
  void Restart();

  const ValueCondition& condition() const { return condition_; }

 private:
  ValueCondition condition_;
  Channel channel_;
  std::optional<double> previous_;
  std::optional<std::array<std::uint8_t, 3>> previousFaults_;
  bool spent_ = false;  // a level fired and has held ever since
};

}  // namespace rizazovoz
