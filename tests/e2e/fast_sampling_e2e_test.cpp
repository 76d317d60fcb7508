// The fastest sampling end to end on real time: the simulated interface behind the link
// thread, whose bytes-arrived notifier wakes the loop that serves the session.
#include <gtest/gtest.h>

#include <chrono>

#include "livedata/dashboard_readouts.h"
#include "livedata/slot_decoder.h"
#include "protocol/ecu_session.h"
#include "recording_protocol_views.h"
#include "sim/simulated_device_library.h"
#include "transport/d2xx_thread.h"
#include "transport/wake_signal.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// Data answers in `span` of logging, with the loop woken by the link thread or not at all
// (then only the 50 ms tick and the poller's own deadlines wake it).
struct Outcome {
  std::uint64_t answers = 0;
  int misses = 0;
};

Outcome LogFor(bool wakeOnBytes, Steady::duration span) {
  SimulatedDeviceLibrary library("1103");
  WakeSignal bytesArrived;
  TD2xxThread link(library);
  if (wakeOnBytes) link.SetBytesArrivedNotifier([&bytesArrived] { bytesArrived.Notify(); });
  DisplaySettings display;
  DashboardReadouts readouts;
  RecordingProtocolViews views;
  EcuSession session(link, display, readouts, views, views, views, views);
  session.SetFastest(true);
  session.SetWatched(kDashboardTypeCodes, 0);
  session.Connect();
  auto nextTick = Steady::now();
  const auto giveUp = Steady::now() + 10s;
  Steady::time_point start{};
  std::uint64_t before = 0;
  for (;;) {
    auto wake = nextTick;
    if (const auto service = session.NextServiceAt()) wake = std::min(wake, *service);
    bytesArrived.WaitUntil(wake);
    const auto now = Steady::now();
    if (now >= nextTick) {
      session.Tick(now);
      nextTick += 50ms;
    } else {
      session.Service(now);
    }
    if (start == Steady::time_point{} && session.connected()) {
      start = now;
      before = session.poller().dataAnswerCount();
    }
    if (start != Steady::time_point{} && now - start >= span) break;
    if (now > giveUp) break;
  }
  link.SetBytesArrivedNotifier({});
  return {session.poller().dataAnswerCount() - before, session.poller().rxErrorCount()};
}

// One request per 50 ms tick makes at most 20 exchanges a second; woken by the answers the
// loop goes well past that (the line allows about 58 with the simulated ECU's 3 ms), and
// nothing is missed. Without the wake-up it stays at the tick's pace.
TEST(FastSamplingE2e, TheLinkThreadsWakeUpDrivesTheNextRequest) {
  const Outcome woken = LogFor(true, 2s);
  EXPECT_GT(woken.answers, 44U) << "more than the 40 the tick allows in 2 s";
  EXPECT_EQ(woken.misses, 0);
  const Outcome ticked = LogFor(false, 1s);
  EXPECT_LE(ticked.answers, 22U);
}

}  // namespace
}  // namespace rizazovoz
