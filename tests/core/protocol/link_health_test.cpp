// The link's figures from requests, echoes, answers and misses with their times.
#include "protocol/link_health.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using TimePoint = LinkHealth::TimePoint;

constexpr TimePoint kStart = TimePoint{} + 1h;

// Read exchanges every `period` from the start: an 11-byte request, its echo after `echo`,
// and an 11-byte answer `answer` later, handled as it comes (timed) or not.
LinkHealth Exchanges(int count, std::chrono::milliseconds period,
                     std::chrono::microseconds echo, std::chrono::microseconds answer,
                     bool timed) {
  LinkHealth health;
  for (int i = 0; i < count; ++i) {
    const TimePoint sent = kStart + i * period;
    health.Request(sent, 11);
    health.Echo(sent + echo);
    health.Answer(sent + echo + answer, 11, timed);
  }
  return health;
}

TEST(LinkHealth, RatesAndLineUseOverTheLastSeconds) {
  // 50 exchanges a second for 10 s at 15625 baud: 22 bytes of 0.64 ms each, 70.4 % of the line.
  const LinkHealth health = Exchanges(500, 20ms, 7040us, 10000us, true);
  const LinkFigures figures = health.At(kStart + 10s, 15625);
  EXPECT_NEAR(figures.exchangesPerSecond, 50, 0.3);
  EXPECT_NEAR(figures.lineUsePercent, 70.4, 0.5);
  // The answer was handled 10 ms after the echo; 7.04 ms of that were its own bytes.
  ASSERT_TRUE(figures.turnaroundMs);
  EXPECT_NEAR(*figures.turnaroundMs, 2.96, 0.01);
  EXPECT_EQ(figures.missesPerMinute, 0);

  // Two seconds in, the rate is over those two seconds, not the whole window.
  EXPECT_NEAR(Exchanges(100, 20ms, 7040us, 10000us, true).At(kStart + 2s, 15625)
                  .exchangesPerSecond,
              50, 0.6);
  // Once the answers stop, the rate falls to nothing within the window.
  EXPECT_EQ(health.At(kStart + 16s, 15625).exchangesPerSecond, 0);
}

TEST(LinkHealth, TurnaroundOnlyFromAnswersHandledAsTheyCame) {
  // At a sample interval a tick finds the echo and the answer together: no turnaround.
  const LinkFigures ticked = Exchanges(20, 100ms, 0us, 0us, false).At(kStart + 2s, 15625);
  EXPECT_FALSE(ticked.turnaroundMs);
  EXPECT_NEAR(ticked.exchangesPerSecond, 10, 0.1);
  EXPECT_EQ(LinkFiguresText(ticked, 15625).find("turns round"), std::string::npos);
}

TEST(LinkHealth, MissesCountForAMinuteAndANewConnectionStartsAfresh) {
  LinkHealth health;
  for (int i = 0; i < 5; ++i) {
    health.Request(kStart + i * 100ms, 11);
    health.Miss(kStart + i * 100ms + 60ms);
  }
  EXPECT_EQ(health.At(kStart + 30s, 15625).missesPerMinute, 5);
  EXPECT_EQ(health.At(kStart + 61s, 15625).missesPerMinute, 0);
  health.Clear();
  EXPECT_EQ(health.At(kStart + 1s, 15625).missesPerMinute, 0);
  EXPECT_EQ(LinkFiguresText(LinkFigures{52.34, 73.6, 3.14, 1}, 15625),
            "52.3 exchanges a second, 74 % of what the line carries at 15625 baud, the ECU "
            "turns round in 3.1 ms, 1 miss in the last minute");
}

}  // namespace
}  // namespace rizazovoz
