/*
 * Drives a ConnectionDoctor to its end on a manual clock, 5 ms between ticks, and formats its
 * results as text for failure messages.
 */
#pragma once
// Runs a diagnosis to its end on a hand-driven clock, 5 ms a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "diagnosis/connection_doctor.h"
#include "sim/clock.h"

namespace rizazovoz {

inline std::vector<CheckResult> Diagnose(const DoctorOptions& options, DeviceLibrary& devices,
                                         ManualClock& clock) {
  ConnectionDoctor doctor(options, devices);
  // At most 2000 ticks, 10 s of clock time. Tick returns true once finished; until then at least
  // one check must still be pending.
  for (int tick = 0; tick < 2000 && !doctor.Tick(clock.now()); ++tick) {
    const std::vector<CheckResult>& results = doctor.results();
    EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                            [](const CheckResult& r) { return r.verdict == Verdict::kPending; }))
        << "every check decided, yet the diagnosis goes on";
    clock.Advance(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(doctor.finished());
  return doctor.results();
}

inline std::string Describe(const std::vector<CheckResult>& results) {
  std::string text;
  for (const CheckResult& r : results) {
    text += r.title + " [" + std::string(VerdictMark(r.verdict)) + "] " + r.finding + " | " +
            r.fix + "\n";
  }
  return text;
}

}  // namespace rizazovoz
