#pragma once
// Where a replay stands in its recording: the player's position, moving with a clock at the
// chosen speed while playing, held while paused, set by a seek. It stops at the recording's
// end. The clock is the steady clock in the window (real time), or a clock the logger drives
// (as fast as the machine goes, and the same on every run).
//
// Thread-safe: the link thread reads the position while the user-interface thread plays,
// pauses, seeks and changes speed.
#include <cstdint>
#include <mutex>

#include "sim/clock.h"

namespace rizazovoz {

class ReplayTimeline {
 public:
  static constexpr double kMinSpeed = 0.25;
  static constexpr double kMaxSpeed = 16.0;

  // Playing from the start at speed 1. The clock must outlive the timeline.
  ReplayTimeline(const Clock& clock, std::int64_t durationMicros);

  std::int64_t positionMicros() const;
  std::int64_t durationMicros() const { return durationMicros_; }
  bool finished() const { return positionMicros() >= durationMicros_; }

  void Play();
  void Pause();
  bool playing() const;
  // Clamped to kMinSpeed..kMaxSpeed (NaN changes nothing); the position goes on from where it is.
  void SetSpeed(double speed);
  double speed() const;
  // Clamped to the recording.
  void Seek(std::int64_t micros);

 private:
  std::int64_t PositionLocked(Clock::time_point now) const;

  const Clock& clock_;
  const std::int64_t durationMicros_;
  mutable std::mutex mutex_;
  std::int64_t anchorMicros_ = 0;  // the position at anchorTime_
  Clock::time_point anchorTime_;
  double speed_ = 1.0;
  bool playing_ = true;
};

}  // namespace rizazovoz
