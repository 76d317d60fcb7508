/*
 * Tests TestRecorder, which is fed live values with their time in seconds. Started begins a
 * recording that keeps some samples from before it, Cancelled marks the end of the test, and a
 * sample far enough past Cancel closes the recording. TakeFinished then hands the recording over
 * once, with times counted from "Set". A new Started closes the recording under way and begins the
 * next one.
 */
#include "actuators/test_recording.h"

#include <gtest/gtest.h>

namespace rizazovoz {
namespace {

LiveValues WithSpeed(int rpm) {
  LiveValues values;
  values.engineSpeed = rpm;
  return values;
}

std::vector<double> Times(const TestRecording& r) {
  std::vector<double> times;
  for (const TestSample& s : r.samples) times.push_back(s.seconds);
  return times;
}

TEST(TestRecorder, KeepsAFewSecondsBeforeSetAndEndsAFewSecondsAfterCancel) {
  TestRecorder recorder;
  for (int t = 0; t <= 10; ++t) recorder.Feed(WithSpeed(800), t);
  // "Set" at 10.5 s keeps the samples at 8, 9 and 10 as -2.5, -1.5 and -0.5; the one at 7 (-3.5)
  // is not kept.
  recorder.Started(1, 102, 10.5);
  EXPECT_TRUE(recorder.recording());
  for (int t = 11; t <= 13; ++t) recorder.Feed(WithSpeed(1000), t);
  // Cancel at 13.5 s is stored as 3.0 s after "Set".
  recorder.Cancelled(13.5);
  for (int t = 14; t <= 17; ++t) recorder.Feed(WithSpeed(800), t);
  EXPECT_FALSE(recorder.TakeFinished());  // 3.5 s after Cancel: still watching
  // The sample at 18 s closes the recording without joining it: the last time kept is 6.5, the
  // sample at 17 s.
  recorder.Feed(WithSpeed(800), 18);
  const std::optional<TestRecording> r = recorder.TakeFinished();
  ASSERT_TRUE(r);
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(r->test, 1);
  EXPECT_EQ(r->value, 102);
  EXPECT_EQ(r->cancelSeconds, 3.0);
  EXPECT_EQ(Times(*r), (std::vector<double>{-2.5, -1.5, -0.5, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
  EXPECT_EQ(r->samples[3].engineSpeed, 1000);
  EXPECT_FALSE(recorder.TakeFinished());  // handed over once
}

TEST(TestRecorder, ANewSetEndsTheTestUnderWay) {
  TestRecorder recorder;
  recorder.Started(6, 0, 0);
  recorder.Feed(WithSpeed(800), 1);
  // A second "Set" at 2 s closes the fan test with no cancel time; its one sample, at 1 s, lies 1
  // s after its "Set" at 0.
  recorder.Started(8, 0, 2);
  const std::optional<TestRecording> fan = recorder.TakeFinished();
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->test, 6);
  EXPECT_FALSE(fan->cancelSeconds);
  EXPECT_EQ(Times(*fan), (std::vector<double>{1}));
  EXPECT_TRUE(recorder.recording());
}

}  // namespace
}  // namespace rizazovoz
