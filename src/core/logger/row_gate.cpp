#include "logger/row_gate.h"

namespace rizazovoz {

RowGate::Event RowGate::Update(TimePoint now, bool connected, std::uint64_t answers,
                               int blocksPerCycle) {
  if (answers != answersSeen_) {
    answersSeen_ = answers;
    lastAnswer_ = now;
    lastProgress_ = now;
  }
  if (connected && !wasConnected_) {
    // The ECU has (again) named itself: its answers count from here.
    lastAnswer_ = now;
    lastProgress_ = now;
    cycleFrom_ = answers;
  }
  wasConnected_ = connected;
  const bool answering = connected && now - lastAnswer_ <= silenceLimit_;
  if (!answering) {
    cycleFrom_ = answers;  // whatever comes back is read afresh
    if (!open_) return Event::kNone;
    open_ = false;
    changedAt_ = now;
    lastProgress_ = now;
    return Event::kClosed;
  }
  if (open_ || answers - cycleFrom_ < static_cast<std::uint64_t>(blocksPerCycle)) {
    return Event::kNone;
  }
  open_ = true;
  everOpened_ = true;
  changedAt_ = now;
  lastProgress_ = now;
  return Event::kOpened;
}

}  // namespace rizazovoz
