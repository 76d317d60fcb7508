/*
 * Keeps the replay's position as an anchor: a position plus the clock time it was set. While
 * playing, the position runs on from that anchor at the set speed. Each change re-anchors first,
 * so time already played keeps the speed it ran at.
 */
#include "capture/replay_timeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rizazovoz {

ReplayTimeline::ReplayTimeline(const Clock& clock, std::int64_t durationMicros)
    : clock_(clock),
      durationMicros_(std::max<std::int64_t>(durationMicros, 0)),
      anchorTime_(clock.now()) {}

std::int64_t ReplayTimeline::PositionLocked(Clock::time_point now) const {
  if (!playing_) return anchorMicros_;
  // For example, anchored at 10 s with speed 2, 3 s after the anchor gives 16 s, capped at the
  // duration. A clock behind the anchor never moves the position back.
  const double elapsed =
      std::chrono::duration<double, std::micro>(now - anchorTime_).count() * speed_;
  const double position = static_cast<double>(anchorMicros_) + std::max(elapsed, 0.0);
  return std::min(durationMicros_, static_cast<std::int64_t>(
                                       std::min(position, static_cast<double>(durationMicros_))));
}

std::int64_t ReplayTimeline::positionMicros() const {
  std::lock_guard lock(mutex_);
  return PositionLocked(clock_.now());
}

void ReplayTimeline::Play() {
  std::lock_guard lock(mutex_);
  if (playing_) return;
  // Re-anchoring the time on Play keeps the paused spell out of the position.
  anchorTime_ = clock_.now();
  playing_ = true;
}

void ReplayTimeline::Pause() {
  std::lock_guard lock(mutex_);
  anchorMicros_ = PositionLocked(clock_.now());
  playing_ = false;
}

bool ReplayTimeline::playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

void ReplayTimeline::SetSpeed(double speed) {
  std::lock_guard lock(mutex_);
  const Clock::time_point now = clock_.now();
  anchorMicros_ = PositionLocked(now);
  anchorTime_ = now;
  // A NaN speed leaves the speed as it was, though the anchor has still moved.
  if (!std::isnan(speed)) speed_ = std::clamp(speed, kMinSpeed, kMaxSpeed);
}

double ReplayTimeline::speed() const {
  std::lock_guard lock(mutex_);
  return speed_;
}

void ReplayTimeline::Seek(std::int64_t micros) {
  std::lock_guard lock(mutex_);
  anchorMicros_ = std::clamp<std::int64_t>(micros, 0, durationMicros_);
  anchorTime_ = clock_.now();
}

}  // namespace rizazovoz
