/*
 * Moves between armed, recording and finished as rows arrive. While armed it keeps a deque trimmed
 * to the `before` window and hands that history on at the trigger. It then passes rows through
 * until `after` has run out.
 */
#include "watch/triggered_recording.h"

#include <iterator>

namespace rizazovoz {

TriggeredRecording::TriggeredRecording(TriggerWindow window) : window_(window) {}

void TriggeredRecording::Keep(TimedRow row) {
  // With before = 30 s, a row at 100000 ms drops kept rows older than 70000 ms, and the new row
  // always stays.
  const std::int64_t oldest = row.elapsedMs - window_.before.count();
  ring_.push_back(std::move(row));
  while (!ring_.empty() && ring_.front().elapsedMs < oldest) ring_.pop_front();
}

std::vector<TimedRow> TriggeredRecording::Offer(TimedRow row, bool fired) {
  std::vector<TimedRow> written;
  if (state_ == State::kRecording) {
    // The window is measured from the trigger that started the recording; a new trigger while
    // recording does not extend it.
    if (row.elapsedMs <= *lastTrigger_ + window_.after.count()) {
      written.push_back(std::move(row));
      return written;
    }
    // The recording is done; the row that ended it may begin the next one's history.
    state_ = window_.rearm ? State::kArmed : State::kFinished;
  }
  if (state_ != State::kArmed) return written;
  Keep(std::move(row));
  if (!fired) return written;
  state_ = State::kRecording;
  lastTrigger_ = ring_.back().elapsedMs;
  ++triggers_;
  written.assign(std::make_move_iterator(ring_.begin()), std::make_move_iterator(ring_.end()));
  ring_.clear();
  return written;
}

}  // namespace rizazovoz
