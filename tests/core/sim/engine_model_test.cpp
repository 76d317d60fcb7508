/*
 * Exercises EngineModel, a seeded simulation of an engine and car that only moves on through
 * Advance and shows its latest EngineState through state(). RunFor steps it in 50 ms and keeps the
 * extremes a reader would watch. FirstTime reports the model's own clock when a condition first
 * holds. The tests cover requested troubles, warming up and idling, drives, actuator tests started
 * with StartTest, a steady mode, determinism across step sizes and the names of faulty actuators.
 */
#include "sim/engine_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace rizazovoz {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Runs the model for `span`, noting extremes of what a reader would watch.
struct Watch {
  // Minimums start above and maximums below anything expected, so the first sample replaces them.
  // minIdleRpm stays at 1e9 if the engine never stood idle long enough.
  double minRpm = 1e9, maxRpm = 0, maxSpeed = 0, maxThrottle = 0;
  double minO2 = 9, maxO2 = 0, maxTrim = 0, minBattery = 99, maxBattery = 0;
  double minIdleRpm = 1e9, maxIdleRpm = 0;  // standing three seconds with the throttle closed
  bool sawFault = false;
};

Watch RunFor(EngineModel& model, seconds span) {
  Watch w;
  // Whole 50 ms steps in span, so ten minutes gives 12000 steps.
  const auto steps = span / milliseconds(50);
  int closedFor = 0;  // steps since the throttle was last open
  for (int i = 0; i < steps; ++i) {
    model.Advance(milliseconds(50));
    const EngineState& s = model.state();
    w.minRpm = std::min(w.minRpm, s.engineSpeedRpm);
    w.maxRpm = std::max(w.maxRpm, s.engineSpeedRpm);
    w.maxSpeed = std::max(w.maxSpeed, s.roadSpeedKmh);
    w.maxThrottle = std::max(w.maxThrottle, s.throttlePercent);
    // Only element 0 of the O2, trim and fault arrays is watched.
    w.minO2 = std::min(w.minO2, s.o2Volts[0]);
    w.maxO2 = std::max(w.maxO2, s.o2Volts[0]);
    w.maxTrim = std::max({w.maxTrim, std::fabs(s.shortTrim[0]), std::fabs(s.longTrim[0])});
    w.minBattery = std::min(w.minBattery, s.batteryVolts);
    w.maxBattery = std::max(w.maxBattery, s.batteryVolts);
    // Counts consecutive standing steps with the throttle closed, and restarts at zero on any
    // other step.
    closedFor = s.throttlePercent < 0.5 && s.roadSpeedKmh < 1 ? closedFor + 1 : 0;
    // More than 60 steps of 50 ms is just over three seconds, so the idle extremes leave out the
    // first moments after stopping.
    if (closedFor > 60) {
      w.minIdleRpm = std::min(w.minIdleRpm, s.engineSpeedRpm);
      w.maxIdleRpm = std::max(w.maxIdleRpm, s.engineSpeedRpm);
    }
    w.sawFault = w.sawFault || s.currentFaults[0] != 0;
  }
  return w;
}

// When, in seconds from the start, a run of `span` first sees `seen`.
template <typename Seen>
double FirstTime(EngineModel& model, seconds span, Seen seen) {
  // state().seconds counts from the model's construction, not from this call, so repeated calls on
  // one model share one timeline. -1 means the condition never held within span.
  for (int i = 1; i <= span / milliseconds(50); ++i) {
    model.Advance(milliseconds(50));
    if (seen(model.state())) return model.state().seconds;
  }
  return -1;
}

TEST(EngineModelTest, TroubleOnRequestComesSoonAndPasses) {
  EngineModel hot({.seed = 3, .trouble = EngineTrouble::kOverheating});
  EXPECT_DOUBLE_EQ(hot.state().coolantC, 90.0);  // starts warm
  // With the overheating trouble, coolant climbs from 90 past 105 C within 4 to 7 s and then past
  // 115. It falls under 92 and crosses 105 again about 60 s after the first crossing.
  const double crossed = FirstTime(hot, seconds(30), [](const EngineState& s) {
    return s.coolantC > 105;
  });
  EXPECT_GT(crossed, 4.0);
  EXPECT_LT(crossed, 7.0);
  EXPECT_GT(FirstTime(hot, seconds(30), [](const EngineState& s) { return s.coolantC > 115; }),
            0);
  // Cooled down after the episode, and hot again about a minute after the first.
  EXPECT_GT(FirstTime(hot, seconds(40), [](const EngineState& s) { return s.coolantC < 92; }), 0);
  const double again = FirstTime(hot, seconds(60), [](const EngineState& s) {
    return s.coolantC > 105;
  });
  EXPECT_NEAR(again - crossed, 60.0, 1.0);

  // A stall takes the engine below 50 rpm 6 to 8 s in, with the pump off and the battery under 13
  // V. It runs above 700 rpm again 2 to 5 s later, with the pump back on.
  EngineModel stalling({.seed = 3, .trouble = EngineTrouble::kStalling});
  const double died = FirstTime(stalling, seconds(30), [](const EngineState& s) {
    return s.engineSpeedRpm < 50;
  });
  EXPECT_GT(died, 6.0);
  EXPECT_LT(died, 8.0);
  EXPECT_FALSE(stalling.state().fuelPump);
  EXPECT_LT(stalling.state().batteryVolts, 13.0);
  const double running = FirstTime(stalling, seconds(10), [](const EngineState& s) {
    return s.engineSpeedRpm > 700;
  });
  EXPECT_GT(running - died, 2.0);
  EXPECT_LT(running - died, 5.0);
  EXPECT_TRUE(stalling.state().fuelPump);
}

TEST(EngineModelTest, WarmsUpFromAmbientAndIdlesNear800WithBlipsSwitchingAndFaults) {
  // At 15 C the idle target starts above 950 rpm. Twenty minutes bring the coolant to 90 C and the
  // target to 800.
  EngineModel model({.seed = 7, .ambientC = 15.0});
  EXPECT_DOUBLE_EQ(model.state().coolantC, 15.0);
  EXPECT_GT(model.state().targetIdleRpm, 950);  // fast idle while cold

  RunFor(model, seconds(20 * 60));
  EXPECT_NEAR(model.state().coolantC, 90.0, 1.0);
  EXPECT_NEAR(model.state().targetIdleRpm, 800.0, 5.0);

  // Over ten more minutes, idle stays within 760..840 rpm but is never flat. The O2 voltage swings
  // past both 0.2 and 0.8 V, trims stay under 0.1 either way, and the battery holds between 13.7
  // and 13.9 V.
  const Watch w = RunFor(model, seconds(10 * 60));
  EXPECT_GT(w.minIdleRpm, 760);
  EXPECT_LT(w.maxIdleRpm, 840);
  EXPECT_GT(w.maxIdleRpm - w.minIdleRpm, 5);  // it wobbles
  EXPECT_GT(w.maxThrottle, 15);               // blips and drives, and the engine and the car follow
  EXPECT_GT(w.maxRpm, 1300);
  EXPECT_GT(w.maxSpeed, 10);
  EXPECT_LT(w.minO2, 0.2);
  EXPECT_GT(w.maxO2, 0.8);
  EXPECT_LT(w.maxTrim, 0.1);
  EXPECT_GT(w.minBattery, 13.7);
  EXPECT_LT(w.maxBattery, 13.9);
  EXPECT_TRUE(w.sawFault);
  EXPECT_NE(model.state().storedFaults[0], 0);  // remembered after it went
  model.ClearStoredFaults();
  EXPECT_EQ(model.state().storedFaults[0], 0);
}

// A drive now and then: the car pulls away, the driver changes up (the engine speed drops
// while the road speed keeps rising), cruises, and comes to a stop at idle again.
TEST(EngineModelTest, DrivesNowAndThenThroughTheGearsAndStopsAgain) {
  // Each of three seeds must, within ten minutes, pass 50 km/h, change up at least twice and stop
  // at least twice.
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    EngineModel model({.seed = seed});
    double maxSpeed = 0;
    int changesUp = 0, stops = 0;
    double lastRpm = model.state().engineSpeedRpm, lastSpeed = 0;
    bool moving = false;
    for (int i = 0; i < 10 * 60 * 20; ++i) {  // ten minutes at 50 ms
      model.Advance(milliseconds(50));
      const EngineState& s = model.state();
      maxSpeed = std::max(maxSpeed, s.roadSpeedKmh);
      // A change up is a step where the road speed is above 20 km/h and still rising while the
      // engine speed fell by more than 150 rpm in 50 ms.
      if (s.roadSpeedKmh > 20 && s.roadSpeedKmh > lastSpeed && s.engineSpeedRpm < lastRpm - 150) {
        ++changesUp;
      }
      // Passing 30 km/h arms the next stop, and the stop disarms it, so a long standstill counts
      // once.
      if (s.roadSpeedKmh > 30) moving = true;
      if (moving && s.roadSpeedKmh < 1) {
        ++stops;
        moving = false;
      }
      lastRpm = s.engineSpeedRpm;
      lastSpeed = s.roadSpeedKmh;
    }
    EXPECT_GT(maxSpeed, 50) << seed;
    EXPECT_GE(changesUp, 2) << seed;
    EXPECT_GE(stops, 2) << seed;
  }
}

TEST(EngineModelTest, AnActuatorTestBringsADriveToAStop) {
  EngineModel model({.seed = 1});
  while (model.state().roadSpeedKmh < 30) model.Advance(milliseconds(50));
  model.StartTest(EngineTest::kRadiatorFan);
  // Within 40 s of the fan test starting, the moving car has come to a halt with the throttle
  // closed.
  model.Advance(seconds(40));
  EXPECT_LT(model.state().roadSpeedKmh, 0.5);
  EXPECT_LT(model.state().throttlePercent, 0.5);
  model.Advance(seconds(300));  // and none starts while it runs
  EXPECT_LT(model.state().roadSpeedKmh, 0.5);
}

TEST(EngineModelTest, IsDeterministicWhateverTheStepsItIsAdvancedIn) {
  EngineModel once({.seed = 3});
  EngineModel inPieces({.seed = 3});
  EngineModel otherSeed({.seed = 4});
  once.Advance(seconds(90));
  otherSeed.Advance(seconds(90));
  // 27000 steps of 3333 us make 89.991 s, and the last 9000 us make exactly 90 s. Values must be
  // equal, not merely near, so the result cannot depend on how the time is cut.
  for (int i = 0; i < 27000; ++i) inPieces.Advance(std::chrono::microseconds(3333));
  inPieces.Advance(std::chrono::microseconds(9000));  // 90 s in all
  EXPECT_EQ(inPieces.state().seconds, once.state().seconds);
  EXPECT_EQ(inPieces.state().engineSpeedRpm, once.state().engineSpeedRpm);
  EXPECT_EQ(inPieces.state().o2Volts, once.state().o2Volts);
  EXPECT_EQ(inPieces.state().coolantC, once.state().coolantC);
  EXPECT_NE(otherSeed.state().o2Volts, once.state().o2Volts);
}

TEST(EngineModelTest, SteadyEngineKeepsEveryValue) {
  EngineModel model({.steady = true});
  model.Advance(milliseconds(10));
  const EngineState before = model.state();
  // In steady mode ten minutes change nothing: 800 rpm, coolant at 90 C, battery at 13.8 V,
  // throttle closed and no fault.
  model.Advance(seconds(600));
  const EngineState& after = model.state();
  EXPECT_EQ(after.engineSpeedRpm, before.engineSpeedRpm);
  EXPECT_EQ(after.coolantC, 90.0);
  EXPECT_EQ(after.o2Volts, before.o2Volts);
  EXPECT_EQ(after.throttlePercent, 0.0);
  EXPECT_EQ(after.batteryVolts, 13.8);
  EXPECT_EQ(after.currentFaults[0], 0);
  EXPECT_EQ(after.engineSpeedRpm, 800.0);
}

TEST(EngineModelTest, ActuatorTestsHoldTheirEffectUntilEnded) {
  EngineModel model({.steady = true});
  model.StartTest(EngineTest::kHoldIdle, 1200);
  model.Advance(seconds(5));
  EXPECT_EQ(model.state().targetIdleRpm, 1200);
  EXPECT_NEAR(model.state().engineSpeedRpm, 1200, 1);

  // Starting a second test ends the idle hold, so the target falls back to 800 while the advance
  // is held at 16 degrees.
  model.StartTest(EngineTest::kFixAdvance, 16);
  model.Advance(seconds(1));
  EXPECT_EQ(model.state().ignitionAdvanceDeg, 16);
  EXPECT_EQ(model.state().targetIdleRpm, 800);  // a new test replaces the old one

  struct Output {
    EngineTest test;
    // A pointer to a bool member of EngineState, so one loop can check a different output flag for
    // each test.
    bool EngineState::*flag;
  };
  for (const Output& o : {Output{EngineTest::kRadiatorFan, &EngineState::radiatorFan},
                          Output{EngineTest::kCanisterPurge, &EngineState::canisterPurge},
                          Output{EngineTest::kEgrSolenoid, &EngineState::egrValve}}) {
    // The flags are read right after StartTest, with no Advance, so each output switches on as its
    // test starts.
    model.StartTest(o.test);
    EXPECT_TRUE(model.state().*o.flag) << static_cast<int>(o.test);
  }
  model.StartTest(EngineTest::kEgrStep, 40);
  EXPECT_EQ(model.state().egrPercent, 40);
  // kNone ends the running test, and one second later every output it drove is off and the advance
  // is no longer held.
  model.StartTest(EngineTest::kNone);
  model.Advance(seconds(1));
  EXPECT_FALSE(model.state().radiatorFan);
  EXPECT_FALSE(model.state().egrValve);
  EXPECT_EQ(model.state().egrPercent, 0);
  EXPECT_NE(model.state().ignitionAdvanceDeg, 16);
}

// Takes a plain function pointer, which the captureless lambdas below convert to.
bool AnyState(const std::vector<EngineState>& run, bool (*pred)(const EngineState&)) {
  return std::any_of(run.begin(), run.end(), pred);
}

// Each test shows on the engine as a real one would, and not at all when its actuator is
// broken: run for 5 s, sampled every 100 ms, then asked whether the effect was seen.
TEST(EngineModelTest, EachTestShowsUnlessItsActuatorIsFaulty) {
  using Seen = bool (*)(const std::vector<EngineState>&);
  struct Case {
    EngineTest test;
    double value;
    Seen seen;
  };
  const Case cases[] = {
      {EngineTest::kHoldIdle, 1200, [](const std::vector<EngineState>& run) {
         return std::abs(run.back().engineSpeedRpm - 1200) < 5;
       }},
      {EngineTest::kFixAdvance, 16, [](const std::vector<EngineState>& run) {
         return run.back().ignitionAdvanceDeg == 16;
       }},
      {EngineTest::kIacCalibration, 0, [](const std::vector<EngineState>& run) {
         return AnyState(run, [](const EngineState& s) { return s.iacAdjustPercent < 5; });
       }},
      {EngineTest::kEgrSolenoid, 0, [](const std::vector<EngineState>& run) {
         return run.back().egrValve;
       }},
      {EngineTest::kEgrStep, 40, [](const std::vector<EngineState>& run) {
         return run.back().egrPercent == 40;
       }},
      {EngineTest::kRadiatorFan, 0, [](const std::vector<EngineState>& run) {
         return run.back().radiatorFan && run.back().batteryVolts < 13.5;
       }},
      {EngineTest::kCanisterPurge, 0, [](const std::vector<EngineState>& run) {
         return run.back().canisterPurge && run.back().purgePercent == 100;
       }},
      {EngineTest::kFuelPump, 0, [](const std::vector<EngineState>& run) {
         // The relay pulses: the pump flag goes off and on again, and the battery sags.
         return AnyState(run, [](const EngineState& s) { return !s.fuelPump; }) &&
                run.back().fuelPump && run.back().batteryVolts < 13.6;
       }},
  };
  // Each test runs with its actuator working and then marked faulty, and the effect must show
  // exactly when it works. Most cases judge the last of the 50 samples. IAC calibration and the
  // fuel pump are judged on a passing dip or pulse anywhere in the run.
  for (const Case& c : cases) {
    for (const bool faulty : {false, true}) {
      SCOPED_TRACE(std::string(ActuatorName(c.test)) + (faulty ? " faulty" : ""));
      EngineModel model({.steady = true,
                         .faultyActuator = faulty ? c.test : EngineTest::kNone});
      model.StartTest(c.test, c.value);
      std::vector<EngineState> run;
      for (int i = 0; i < 50; ++i) {
        model.Advance(milliseconds(100));
        run.push_back(model.state());
      }
      EXPECT_EQ(c.seen(run), !faulty);
    }
  }
}

TEST(EngineModelTest, FaultyActuatorsAreNamedAsCommandLinesNameThem) {
  for (const EngineTest test :
       {EngineTest::kHoldIdle, EngineTest::kFixAdvance, EngineTest::kIacCalibration,
        EngineTest::kEgrSolenoid, EngineTest::kEgrStep, EngineTest::kRadiatorFan,
        EngineTest::kCanisterPurge, EngineTest::kFuelPump}) {
    // Each name maps back to its test and can be found within kFaultyActuatorNames.
    EXPECT_EQ(FaultyActuatorNamed(ActuatorName(test)), test);
    EXPECT_NE(kFaultyActuatorNames.find(ActuatorName(test)), std::string_view::npos);
  }
  EXPECT_FALSE(FaultyActuatorNamed("none"));
  EXPECT_FALSE(FaultyActuatorNamed("Fuel-Pump"));
}

}  // namespace
}  // namespace rizazovoz
