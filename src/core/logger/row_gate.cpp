/*
 * Moves the gate on once per tick from the session's counters. A changed answer count resets the
 * silence clock, a new connection restarts the count of fresh read cycles, and the gate opens only
 * once enough fresh cycles have finished while answers keep coming.
 */
#include "logger/row_gate.h"

namespace rizazovoz {

RowGate::Event RowGate::Update(TimePoint now, bool connected, std::uint64_t answers,
                               std::uint64_t cycles) {
  if (answers != answersSeen_) {
    answersSeen_ = answers;
    lastAnswer_ = now;
    lastProgress_ = now;
  }
  if (connected && !wasConnected_) {
    // The ECU has (again) named itself: its answers count from here.
    lastAnswer_ = now;
    lastProgress_ = now;
    cycleFrom_ = cycles;
    cyclesNeeded_ = 1;
  }
  wasConnected_ = connected;
  const bool answering = connected && now - lastAnswer_ <= silenceLimit_;
  if (!answering) {
    cycleFrom_ = cycles;  // whatever comes back is read afresh
    // Silent while connected, with cycleFrom_ at 7: the gate opens when cycles reaches 9.
    cyclesNeeded_ = connected ? 2 : 1;
    if (!open_) return Event::kNone;
    open_ = false;
    changedAt_ = now;
    lastProgress_ = now;
    return Event::kClosed;
  }
  if (open_ || cycles - cycleFrom_ < cyclesNeeded_) {
    return Event::kNone;
  }
  open_ = true;
  everOpened_ = true;
  changedAt_ = now;
  lastProgress_ = now;
  return Event::kOpened;
}

}  // namespace rizazovoz
