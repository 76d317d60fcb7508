#include "sim/engine_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace rizazovoz {

std::optional<EngineTrouble> EngineTroubleNamed(std::string_view name) {
  for (const EngineTrouble trouble :
       {EngineTrouble::kNone, EngineTrouble::kOverheating, EngineTrouble::kStalling}) {
    if (name == EngineTroubleName(trouble)) return trouble;
  }
  return std::nullopt;
}

std::string_view EngineTroubleName(EngineTrouble trouble) {
  switch (trouble) {
    case EngineTrouble::kOverheating:
      return "overheating";
    case EngineTrouble::kStalling:
      return "stalling";
    case EngineTrouble::kNone:
      break;
  }
  return "none";
}

namespace {

constexpr std::array<std::pair<EngineTest, std::string_view>, 8> kActuatorNames = {{
    {EngineTest::kHoldIdle, "rpm-control"},
    {EngineTest::kFixAdvance, "fix-advance"},
    {EngineTest::kIacCalibration, "iac-calibration"},
    {EngineTest::kEgrSolenoid, "egr-solenoid"},
    {EngineTest::kEgrStep, "egr-stepper"},
    {EngineTest::kRadiatorFan, "radiator-fan"},
    {EngineTest::kCanisterPurge, "canister-purge"},
    {EngineTest::kFuelPump, "fuel-pump"},
}};

}  // namespace

std::optional<EngineTest> FaultyActuatorNamed(std::string_view name) {
  for (const auto& [test, text] : kActuatorNames) {
    if (text == name) return test;
  }
  return std::nullopt;
}

std::string_view ActuatorName(EngineTest test) {
  for (const auto& [each, text] : kActuatorNames) {
    if (each == test) return text;
  }
  return "none";
}

namespace {

constexpr double kWarmCoolantC = 90.0;
constexpr double kWarmIdleRpm = 800.0;
constexpr double kColdIdleExtraRpm = 250.0;
constexpr double kWarmUpSeconds = 240.0;  // time constant of the coolant's rise
constexpr double kRpmPerThrottlePercent = 45.0;
constexpr double kPullAwayRpmPerPercent = 30.0;
constexpr double kIdleMbar = 320.0;
constexpr double kMbarPerThrottlePercent = 6.5;
constexpr double kLitresPerRev = 1.0;  // a two-litre four-stroke
constexpr double kAirGramsPerLitre = 1.2;
constexpr double kRichVolts = 0.88;
constexpr double kLeanVolts = 0.12;
constexpr double kSteadyO2Volts = 0.45;
constexpr double kLongTrim = 2.0 / 128.0;
constexpr double kPi = 3.14159265358979323846;
// Road speed per 1000 rpm in each of five gears, and the engine speed that makes the
// driver change up.
constexpr std::array<double, 5> kKmhPer1000Rpm{8.0, 14.0, 21.0, 28.0, 35.0};
constexpr double kChangeUpRpm = 2800.0;
constexpr double kChangeDownRpm = 1300.0;
constexpr double kDrivingThrottlePercent = 2.0;  // below: the car slows down
constexpr double kBrakingKmhPerSecond = 5.0;
constexpr double kClutchDownKmh = 15.0;  // slower, off the throttle: the engine idles
constexpr double kOverheatedC = 118.0;
constexpr double kOverheatingSeconds = 25.0;
constexpr double kStallSeconds = 3.0;
// The actuator tests: the idle-air valve's calibration drives it shut, then back to its
// learned opening; a motor under test pulls the battery down; the fuel pump test pulses the
// pump's relay, the engine riding on the line's pressure while it is off.
constexpr double kIacClosingSeconds = 2.0;
constexpr double kLearnedIacPercent = 50.0;
constexpr double kFanSagVolts = 0.4;
constexpr double kPumpSagVolts = 0.3;
constexpr double kPumpPulseSeconds = 2.0;
constexpr double kPumpOffSeconds = 0.6;

// First-order lag of value toward target with time constant tau (seconds).
double Follow(double value, double target, double dt, double tau) {
  return value + (target - value) * std::min(1.0, dt / tau);
}

}  // namespace

EngineModel::EngineModel(EngineModelConfig config)
    : config_(config), random_(config.seed), driveRandom_(config.seed ^ 0x5eed5eedu) {
  const bool startsWarm = config_.steady || config_.trouble != EngineTrouble::kNone;
  state_.coolantC = startsWarm ? kWarmCoolantC : config_.ambientC;
  state_.engineSpeedRpm = config_.steady ? kWarmIdleRpm : kWarmIdleRpm + kColdIdleExtraRpm;
  state_.o2Volts = {kSteadyO2Volts, kSteadyO2Volts};
  state_.longTrim = {kLongTrim, kLongTrim};
  state_.iacAdjustPercent = config_.steady ? 50.0 : 46.0;
  nextBlipIn_ = Uniform(5.0, 12.0);
  o2SwitchIn_ = {Uniform(0.3, 0.8), Uniform(0.3, 0.8)};
  nextFaultIn_ = Uniform(30.0, 90.0);
  nextDriveIn_ = DriveUniform(20.0, 40.0);
  troubleIn_ = config_.trouble == EngineTrouble::kStalling ? 6.0 : 2.0;
  Derive();
}

double EngineModel::DriveUniform(double low, double high) {
  return low + (high - low) * (static_cast<double>(driveRandom_()) / 4294967296.0);
}

double EngineModel::Uniform(double low, double high) {
  return low + (high - low) * (static_cast<double>(random_()) / 4294967296.0);
}

void EngineModel::Advance(std::chrono::nanoseconds elapsed) {
  constexpr std::chrono::nanoseconds kLongestGap = std::chrono::minutes(10);
  if (elapsed <= std::chrono::nanoseconds::zero()) return;
  carried_ += std::min(elapsed, kLongestGap);
  const double dt = std::chrono::duration<double>(kStep).count();
  while (carried_ >= kStep) {
    carried_ -= kStep;
    Step(dt);
  }
}

void EngineModel::StartTest(EngineTest test, double value) {
  test_ = test;
  testValue_ = value;
  testSeconds_ = 0;
  Derive();
}

void EngineModel::Step(double dt) {
  EngineState& s = state_;
  s.seconds += dt;
  testSeconds_ += dt;
  if (!config_.steady) {
    StepTrouble(dt);
    const bool overheating = config_.trouble == EngineTrouble::kOverheating;
    s.coolantC = Follow(s.coolantC, overheating && Troubled() ? kOverheatedC : kWarmCoolantC, dt,
                        !overheating ? kWarmUpSeconds : Troubled() ? 4.0 : 6.0);
    StepDrive(dt);
    StepThrottle(dt);
    wobblePhase_ += 2 * kPi * 0.5 * dt;
    wobbleNoise_ = Follow(wobbleNoise_, Uniform(-12.0, 12.0), dt, 0.3);
    StepOxygenSensors(dt);
    StepFaults(dt);
  }
  const double wobble = config_.steady ? 0.0 : 8.0 * std::sin(wobblePhase_) + wobbleNoise_;
  // Free of the wheels the engine revs with the throttle; in gear the road speed sets it,
  // with the clutch slipping a little as the car pulls away in first.
  const double drivenRpm = DrivenRpm();
  const double revs =
      drivenRpm > 0 ? (gear_ == 1 ? kPullAwayRpmPerPercent : 0.0) : kRpmPerThrottlePercent;
  const double rpmTarget =
      Stalled() ? 0.0 : std::max(IdleTarget() + wobble + revs * s.throttlePercent, drivenRpm);
  s.engineSpeedRpm = config_.steady ? rpmTarget : Follow(s.engineSpeedRpm, rpmTarget, dt, 0.25);
  // On a drive the car reaches about 2.6 km/h per % of throttle; blips at a standstill are
  // revs in neutral.
  const bool pulling = driving_ && s.throttlePercent > kDrivingThrottlePercent;
  s.roadSpeedKmh = config_.steady ? 0.0
                                  : Follow(s.roadSpeedKmh, pulling ? 2.6 * s.throttlePercent : 0.0,
                                           dt, pulling ? 6.0 : 8.0);
  if (driving_ && driveLeft_ <= 0) {  // braking to a stop
    s.roadSpeedKmh = std::max(0.0, s.roadSpeedKmh - kBrakingKmhPerSecond * dt);
  }
  if (Effective() == EngineTest::kIacCalibration) {
    const double target = testSeconds_ < kIacClosingSeconds ? 0.0 : kLearnedIacPercent;
    s.iacAdjustPercent = Follow(s.iacAdjustPercent, target, dt, 0.4);
  }
  Derive();
}

void EngineModel::StepDrive(double dt) {
  // The actuator tests want a car at a standstill: none starts a drive, and one started
  // during a drive ends it.
  if (driving_ && test_ != EngineTest::kNone) driveLeft_ = 0;
  if (!driving_) {
    if ((nextDriveIn_ -= dt) > 0 || test_ != EngineTest::kNone || blipLeft_ > 0) return;
    driving_ = true;
    driveLeft_ = DriveUniform(25.0, 70.0);
    legLeft_ = 0;
    gear_ = 1;
  }
  if ((driveLeft_ -= dt) <= 0) {
    // Slowing to a stop: off the throttle until the car stands still.
    throttleTarget_ = 0;
    if (state_.roadSpeedKmh < 0.5) {
      state_.roadSpeedKmh = 0;
      driving_ = false;
      nextDriveIn_ = DriveUniform(40.0, 120.0);
    }
    return;
  }
  if ((legLeft_ -= dt) <= 0) {
    legLeft_ = DriveUniform(3.0, 9.0);
    // Mostly pulling or cruising, sometimes easing off.
    throttleTarget_ =
        DriveUniform(0.0, 1.0) < 0.8 ? DriveUniform(12.0, 45.0) : DriveUniform(3.0, 8.0);
  }
  // The driver changes gear by the engine speed the road speed makes.
  const double rpm = state_.roadSpeedKmh / kKmhPer1000Rpm[gear_ - 1] * 1000.0;
  if (rpm > kChangeUpRpm && gear_ < static_cast<int>(kKmhPer1000Rpm.size())) ++gear_;
  if (rpm < kChangeDownRpm && gear_ > 1) --gear_;
}

double EngineModel::DrivenRpm() const {
  // Off the throttle the car is slowed by the engine in gear until the clutch goes down.
  const bool inGear =
      state_.throttlePercent > kDrivingThrottlePercent || state_.roadSpeedKmh > kClutchDownKmh;
  if (!driving_ || !inGear) return 0;
  return state_.roadSpeedKmh / kKmhPer1000Rpm[gear_ - 1] * 1000.0;
}

void EngineModel::StepThrottle(double dt) {
  // The tests want a closed throttle, and a drive has its own; blips only come at a
  // standstill while no test runs.
  if (blipLeft_ > 0) {
    blipLeft_ -= dt;
    if (blipLeft_ <= 0) throttleTarget_ = 0;
  } else if ((nextBlipIn_ -= dt) <= 0) {
    nextBlipIn_ = Uniform(6.0, 15.0);
    if (test_ == EngineTest::kNone && !driving_) {
      blipLeft_ = Uniform(1.0, 2.5);
      throttleTarget_ = Uniform(15.0, 50.0);
    }
  }
  state_.throttlePercent = Follow(state_.throttlePercent, throttleTarget_, dt, 0.08);
}

void EngineModel::StepOxygenSensors(double dt) {
  EngineState& s = state_;
  for (std::size_t bank = 0; bank < 2; ++bank) {
    if ((o2SwitchIn_[bank] -= dt) <= 0) {
      o2SwitchIn_[bank] = Uniform(0.4, 0.9);
      // Crossing over: the voltage swings to the other side.
      const bool wasRich = s.o2Volts[bank] > 0.45;
      s.o2Volts[bank] = wasRich ? 0.44 : 0.46;
    }
    const bool rich = s.o2Volts[bank] > 0.45;
    s.o2Volts[bank] =
        Follow(s.o2Volts[bank], (rich ? kRichVolts : kLeanVolts) + Uniform(-0.02, 0.02), dt, 0.06);
    // The short-term trim leans a rich mixture and enriches a lean one.
    s.shortTrim[bank] = std::clamp(s.shortTrim[bank] + (rich ? -0.05 : 0.05) * dt, -0.08, 0.08);
  }
}

void EngineModel::StepFaults(double dt) {
  EngineState& s = state_;
  if (faultLeft_ > 0) {
    faultLeft_ -= dt;
    if (faultLeft_ <= 0) s.currentFaults = {};
    return;
  }
  if ((nextFaultIn_ -= dt) > 0) return;
  nextFaultIn_ = Uniform(60.0, 180.0);
  faultLeft_ = Uniform(10.0, 30.0);  // long enough to be seen on a fault viewer
  RaiseFault();
}

void EngineModel::StepTrouble(double dt) {
  if (config_.trouble == EngineTrouble::kNone) return;
  if (troubleLeft_ > 0) {
    troubleLeft_ -= dt;
    return;
  }
  if ((troubleIn_ -= dt) > 0) return;
  // An engine stalls at idle: a drive or a test puts the stall off until it is over.
  const bool stalling = config_.trouble == EngineTrouble::kStalling;
  if (stalling && (driving_ || test_ != EngineTest::kNone)) return;
  troubleLeft_ = stalling ? kStallSeconds : kOverheatingSeconds;
  troubleIn_ = stalling ? 40.0 : 35.0;
}

void EngineModel::RaiseFault() {
  // One of the bits the ECU reports, each as likely.
  const FaultBits& bits = config_.faultBits;
  int candidates = 0;
  for (const std::uint8_t mask : bits.current) candidates += std::popcount(mask);
  int pick = std::min(static_cast<int>(Uniform(0.0, candidates)), candidates - 1);
  for (std::size_t byte = 0; byte < bits.current.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      const auto mask = static_cast<std::uint8_t>(1u << bit);
      if ((bits.current[byte] & mask) == 0 || pick-- > 0) continue;
      state_.currentFaults[byte] |= mask;
      if (byte < bits.stored.size()) {  // the ECU remembers it until a reset
        state_.storedFaults[byte] |= static_cast<std::uint8_t>(bits.stored[byte] & mask);
      }
      return;
    }
  }
}

double EngineModel::Warmth() const {
  return std::clamp((state_.coolantC - config_.ambientC) / (kWarmCoolantC - config_.ambientC), 0.0,
                    1.0);
}

double EngineModel::IdleTarget() const {
  if (Effective() == EngineTest::kHoldIdle) return testValue_;
  return kWarmIdleRpm + kColdIdleExtraRpm * (1.0 - Warmth());  // fast idle while cold
}

void EngineModel::Derive() {
  EngineState& s = state_;
  const double warmth = Warmth();
  s.targetIdleRpm = IdleTarget();
  s.idleAirPercent = 25.0 + 15.0 * (1.0 - warmth) + (s.targetIdleRpm - kWarmIdleRpm) / 20.0;
  s.intakeAirC = config_.ambientC + 8.0 * warmth;
  const double load = s.throttlePercent / 100.0;
  s.throttleVolts = 0.5 + 4.0 * load;
  s.manifoldMbar = std::min(s.baroMbar, kIdleMbar + kMbarPerThrottlePercent * s.throttlePercent);
  const double fill = s.manifoldMbar / s.baroMbar;
  const double litresPerSecond = s.engineSpeedRpm / 60.0 * kLitresPerRev * fill * 0.85;
  s.airflowLitresPerMinute = litresPerSecond * 60.0;
  s.airflowGramsPerSecond = litresPerSecond * kAirGramsPerLitre;
  s.vePercent = 85.0 * fill;
  s.ignitionAdvanceDeg =
      Effective() == EngineTest::kFixAdvance
          ? testValue_
          : std::clamp(10.0 + 0.006 * (s.engineSpeedRpm - kWarmIdleRpm) - 8.0 * load, 5.0, 35.0);
  const double enrichment = 1.0 + 0.3 * (1.0 - warmth);
  for (std::size_t bank = 0; bank < 2; ++bank) {
    s.injectorMs[bank] = (0.8 + 3.2 * s.manifoldMbar / 1000.0) * enrichment *
                         (1.0 + s.shortTrim[bank] + s.longTrim[bank]);
  }
  s.idleSwitch = s.throttlePercent < 1.0;
  s.closedLoop = s.coolantC > 40.0;
  s.rich = s.o2Volts[0] > 0.45;
  s.richBank2 = s.o2Volts[1] > 0.45;
  s.batteryVolts = Stalled() ? 12.4 : 13.8 + (config_.steady ? 0.0 : 0.05 * std::sin(s.seconds * 0.3));
  s.purgePercent = warmth > 0.8 && !s.idleSwitch ? 30.0 : 0.0;
  s.egrPercent = warmth > 0.7 && s.throttlePercent > 5.0 && s.throttlePercent < 60.0 ? 20.0 : 0.0;
  switch (Effective()) {
    case EngineTest::kEgrSolenoid:
      s.egrPercent = 100.0;
      break;
    case EngineTest::kEgrStep:
      s.egrPercent = std::clamp(testValue_, 0.0, 100.0);
      break;
    case EngineTest::kCanisterPurge:
      s.purgePercent = 100.0;
      break;
    default:
      break;
  }
  s.egrTempC = s.coolantC + s.egrPercent;
  s.fuelPump = !Stalled();  // the ECU stops the pump when the engine dies
  s.radiatorFan = s.coolantC > 95.0;
  if (Effective() == EngineTest::kRadiatorFan) {
    s.radiatorFan = true;
    s.batteryVolts -= kFanSagVolts;
  } else if (Effective() == EngineTest::kFuelPump) {
    s.fuelPump = std::fmod(testSeconds_, kPumpPulseSeconds) >= kPumpOffSeconds;
    s.batteryVolts -= kPumpSagVolts;
  }
  s.canisterPurge = s.purgePercent > 0;
  s.egrValve = s.egrPercent > 0;
}

}  // namespace rizazovoz
