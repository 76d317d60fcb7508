#pragma once
// Whether a row may be recorded now: only while every slot holds what the connected ECU
// said. After the ECU has named itself, and again after every time the link went or the ECU
// fell silent, rows wait for one full read cycle (each block of its addresses answered once),
// so that no row holds the zeros of slots not yet read or values from before the gap. While
// the link is down or the ECU silent there are no rows at all: a row of the last values would
// look like an engine that stopped changing.
//   RowGate gate(silenceLimit);
//   every tick: event = gate.Update(now, connected, poller.dataAnswerCount(),
//                                   poller.readCycleCount());
//   at a row's time: if (gate.open()) record it
#include <chrono>
#include <cstdint>

namespace rizazovoz {

class RowGate {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  enum class Event {
    kNone,
    kOpened,  // rows may be recorded from now on
    kClosed,  // the link went or the ECU fell silent: no rows until it is back
  };

  // The ECU counts as silent once no data answer has come for `silenceLimit`.
  explicit RowGate(Duration silenceLimit) : silenceLimit_(silenceLimit) {}

  // `answers` counts the data answers stored so far, `cycles` the read cycles completed (each
  // block of the ECU's addresses answered once; a connection starts a cycle afresh).
  Event Update(TimePoint now, bool connected, std::uint64_t answers, std::uint64_t cycles);

  bool open() const { return open_; }
  bool everOpened() const { return everOpened_; }
  // When anything last moved on: an answer, a connection, the gate opening or closing. A
  // closed gate that has not moved on for long is a link that is not coming back.
  TimePoint lastProgress() const { return lastProgress_; }
  // The moment of the last kOpened or kClosed.
  TimePoint changedAt() const { return changedAt_; }

 private:
  const Duration silenceLimit_;
  bool open_ = false;
  bool everOpened_ = false;
  bool wasConnected_ = false;
  std::uint64_t answersSeen_ = 0;
  std::uint64_t cycleFrom_ = 0;  // the cycle count fresh cycles are counted from
  // Fresh cycles needed: one after a connection; two after a silence, as the cycle under way
  // may hold blocks read before it.
  std::uint64_t cyclesNeeded_ = 1;
  TimePoint lastAnswer_{};
  TimePoint lastProgress_{};
  TimePoint changedAt_{};
};

}  // namespace rizazovoz
