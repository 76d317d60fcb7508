// When the command-line logger may record a row: every slot read since the ECU (re)appeared.
#include "logger/row_gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using Event = RowGate::Event;

struct Step {
  int atMs;
  bool connected;
  std::uint64_t answers;
  std::uint64_t cycles;
  Event event;
  bool open;
};

// The ECU is silent after 1 s without an answer.
void Play(const std::vector<Step>& steps) {
  RowGate gate(1s);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    const Event event = gate.Update(RowGate::TimePoint{} + std::chrono::milliseconds(step.atMs),
                                    step.connected, step.answers, step.cycles);
    EXPECT_EQ(event, step.event);
    EXPECT_EQ(gate.open(), step.open);
  }
}

TEST(RowGate, OpensOnlyOnceTheConnectedEcuHasBeenReadThrough) {
  Play({
      {0, false, 0, 0, Event::kNone, false},
      {100, true, 0, 0, Event::kNone, false},  // named itself: no slot read yet
      {200, true, 1, 0, Event::kNone, false},
      {300, true, 5, 0, Event::kNone, false},  // answers, but the same block again and again
      {400, true, 6, 1, Event::kOpened, true},
      {500, true, 7, 1, Event::kNone, true},
  });
}

TEST(RowGate, CyclesFromBeforeAConnectionDoNotCount) {
  Play({
      {0, false, 7, 2, Event::kNone, false},  // a previous ECU's answers
      {100, true, 7, 2, Event::kNone, false},
      {200, true, 9, 2, Event::kNone, false},
      {300, true, 10, 3, Event::kOpened, true},
  });
}

TEST(RowGate, ALostLinkClosesAtOnceAndAReturnIsReadThroughAgain) {
  Play({
      {0, true, 0, 0, Event::kNone, false},
      {100, true, 3, 1, Event::kOpened, true},
      {200, false, 3, 1, Event::kClosed, false},
      {2200, false, 3, 1, Event::kNone, false},
      {2300, true, 3, 1, Event::kNone, false},
      {2400, true, 5, 1, Event::kNone, false},  // old values in the slots not yet read again
      {2500, true, 6, 2, Event::kOpened, true},
  });
}

TEST(RowGate, AnEcuThatFallsSilentClosesItAfterTheLimit) {
  Play({
      {0, true, 0, 0, Event::kNone, false},
      {100, true, 3, 1, Event::kOpened, true},
      {1100, true, 3, 1, Event::kNone, true},  // a second without an answer: still a slow ECU
      {1150, true, 3, 1, Event::kClosed, false},
      {5000, true, 4, 1, Event::kNone, false},  // ignition back on
      {5100, true, 6, 2, Event::kNone, false},  // that cycle began before the silence
      {5200, true, 9, 3, Event::kOpened, true},
  });
}

}  // namespace
}  // namespace rizazovoz
