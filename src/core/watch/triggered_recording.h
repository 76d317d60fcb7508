#pragma once
// A recording that waits for its trigger: while armed it keeps the rows of the last `before`
// in memory; when the trigger fires it hands them on, then every row up to `after` past the
// trigger, and then either stops or arms itself again. Rows keep their own elapsed times, so
// a file of them shows the true time line with its gaps.
//
//   TriggeredRecording recording({30s, 30s, false});
//   each sampled row: for (row : recording.Offer({elapsedMs, line}, watch.Offer(values)))
//                       write(row);
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "logger/timed_row.h"

namespace rizazovoz {

struct TriggerWindow {
  std::chrono::milliseconds before{0};  // kept from before the trigger
  std::chrono::milliseconds after{0};   // recorded after it
  bool rearm = false;                   // arm again once a recording is done
};

class TriggeredRecording {
 public:
  enum class State { kArmed, kRecording, kFinished };

  explicit TriggeredRecording(TriggerWindow window);

  // The next row and whether the trigger fired on it: the rows to write now, oldest first.
  // A trigger while recording changes nothing; after kFinished nothing is written.
  std::vector<TimedRow> Offer(TimedRow row, bool fired);

  State state() const { return state_; }
  int triggerCount() const { return triggers_; }
  // The elapsed time of the row the last trigger fired on.
  std::optional<std::int64_t> lastTriggerMs() const { return lastTrigger_; }

 private:
  void Keep(TimedRow row);

  TriggerWindow window_;
  State state_ = State::kArmed;
  std::deque<TimedRow> ring_;
  std::optional<std::int64_t> lastTrigger_;
  int triggers_ = 0;
};

}  // namespace rizazovoz
