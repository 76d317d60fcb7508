/*
 * Turns the polled live values into one recording per test. While idle, Feed keeps a rolling
 * three-second history. Started moves that history into a new recording, with times counted from
 * Set, and Cancelled notes when Cancel came. Feed then finishes the recording four seconds after
 * Cancel. A finished recording waits in finished_ until TakeFinished hands it out once, and a
 * later finish overwrites one that was not taken.
 */
#include "actuators/test_recording.h"

#include <utility>

namespace rizazovoz {

TestSample SampleOf(const LiveValues& values, double seconds) {
  TestSample sample;
  sample.seconds = seconds;
  sample.engineSpeed = values.engineSpeed;
  sample.targetIdle = values.targetIdle;
  sample.ignAdvance = values.ignAdvance;
  sample.iacAdjMon = values.iacAdjMon;
  sample.egr = values.egr;
  sample.evapPurge = values.evapPurge;
  sample.batteryVolts = values.batteryVolts;
  sample.statusFlags = values.statusFlags;
  return sample;
}

void TestRecorder::Started(int test, int value, double now) {
  if (current_) Finish();  // a new test replaces the one under way at once
  current_ = TestRecording{test, value, std::nullopt, {}};
  startedAt_ = now;
  // Times become offsets from Set, so history is negative; a sample from 3.5 s before Set gets
  // -3.5 and is dropped.
  for (TestSample sample : before_) {
    sample.seconds -= now;
    if (sample.seconds < -kBeforeSeconds) continue;
    current_->samples.push_back(sample);
  }
  before_.clear();
}

void TestRecorder::Cancelled(double now) {
  // Only the first Cancel counts, so a repeated Cancel cannot push the end of the recording later.
  if (current_ && !current_->cancelSeconds) current_->cancelSeconds = now - startedAt_;
}

void TestRecorder::Feed(const LiveValues& values, double now) {
  if (!current_) {
    before_.push_back(SampleOf(values, now));
    while (!before_.empty() && before_.front().seconds < now - kBeforeSeconds) before_.pop_front();
    return;
  }
  const double seconds = now - startedAt_;
  // Once 4 s have passed since Cancel, the recording ends and this same sample is fed again, now
  // into the idle history.
  if (current_->cancelSeconds && seconds > *current_->cancelSeconds + kAfterSeconds) {
    Finish();
    Feed(values, now);
    return;
  }
  // Past 300 s samples are dropped, but the recording stays open until Cancel or a new Set.
  if (seconds <= kLongestSeconds) current_->samples.push_back(SampleOf(values, seconds));
}

void TestRecorder::Finish() {
  finished_ = std::move(current_);
  current_.reset();
}

std::optional<TestRecording> TestRecorder::TakeFinished() {
  std::optional<TestRecording> taken = std::move(finished_);
  finished_.reset();
  return taken;
}

}  // namespace rizazovoz
