#pragma once
// The time rizazovoz-log and the log viewer's capture reader run on. Live, and when replaying
// at a pace, the steady clock (times the pace); when replaying at "max", a clock that moves
// only when the loop sleeps, and only once the link thread has carried everything through:
// the run goes as fast as the machine allows, and every run of the same capture gives the
// same rows.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "sim/clock.h"
#include "transport/wake_signal.h"

namespace rizazovoz {

class LogClock : public Clock {
 public:
  virtual void SleepUntil(time_point wake) = 0;
  // Sleeps until `wake`, or until `signal` is notified if that comes first.
  virtual void WaitUntil(time_point wake, WakeSignal& signal) = 0;
};

// The steady clock, run `pace` times as fast.
class PacedClock final : public LogClock {
 public:
  explicit PacedClock(double pace) : pace_(pace), origin_(std::chrono::steady_clock::now()) {}
  time_point now() const override {
    return origin_ + std::chrono::duration_cast<duration>(
                         (std::chrono::steady_clock::now() - origin_) * pace_);
  }
  void SleepUntil(time_point wake) override {
    const auto ahead = wake - now();
    if (ahead > duration::zero()) {
      std::this_thread::sleep_for(std::chrono::duration_cast<duration>(ahead / pace_));
    }
  }
  void WaitUntil(time_point wake, WakeSignal& signal) override {
    signal.WaitUntil(std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<duration>((wake - now()) / pace_));
  }

 private:
  const double pace_;
  const time_point origin_;
};

// Jumps to the wake-up time once `settled` holds (or, should it never, after a second of
// real time, so that a stuck link cannot hang the run).
class SteppedClock final : public LogClock {
 public:
  explicit SteppedClock(std::function<bool()> settled) : settled_(std::move(settled)) {}
  time_point now() const override {
    return time_point{duration{ticks_.load(std::memory_order_acquire)}};
  }
  void SleepUntil(time_point wake) override {
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!settled_() && std::chrono::steady_clock::now() < patience) std::this_thread::yield();
    if (wake > now()) ticks_.store(wake.time_since_epoch().count(), std::memory_order_release);
  }
  // Its sleep takes no real time: what the signal brings is found on the next turn.
  void WaitUntil(time_point wake, WakeSignal&) override { SleepUntil(wake); }

 private:
  std::function<bool()> settled_;
  std::atomic<duration::rep> ticks_{
      std::chrono::duration_cast<duration>(std::chrono::hours(1)).count()};
};

}  // namespace rizazovoz
