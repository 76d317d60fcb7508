/*
 * Judges a recorded actuator test from the live values logged around it. Samples are split by
 * their time against Set and Cancel, and each test number then has its own rule. Target idle and
 * advance must hold a value near a target, and the IAC and EGR stepper monitors must move. For the
 * on/off actuators, FromClues weighs clues from status flags, duty rises and battery dips.
 * SignalsOf finds which values and flags an identity's ECU reports, and a missing one turns its
 * rule into a cannot-be-judged note. VerdictLine puts title, verdict and evidence on one line.
 */
#include "actuators/actuator_verdict.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "actuators/actuator_tests.h"
#include "ecudefs/data_defs.h"
#include "ecudefs/status_defs.h"
#include "text/csv_string.h"
#include "text/number_format.h"

namespace rizazovoz {
namespace {

// Slot type codes of the values the rules read.
constexpr int kIgnAdvanceType = 24;
constexpr int kBatteryType = 30;
constexpr int kPurgeType = 31;
constexpr int kFirstStatusType = 32;
constexpr int kEgrType = 38;
constexpr int kIacAdjMonType = 47;
constexpr int kReceivedStatusBytes = 4;  // the fifth status byte is never received

// How long an engine takes to answer a command, and how closely it must follow it.
constexpr double kIdleSettleSeconds = 3.0;
constexpr double kIdleHoldSeconds = 2.0;  // of settled readings at least
constexpr int kIdleBandRpm = 100;
constexpr double kAdvanceSettleSeconds = 1.0;
constexpr int kAdvanceBandDegrees = 1;
// A hold passes when at least this share of settled readings lies in band: 9 of 10 passes, 8 of 10
// fails.
constexpr double kShareInBand = 0.9;
constexpr int kLeastMovement = 3;       // of a position monitor, in its units
constexpr int kLeastDutyRise = 10;      // of purge duty or EGR, points
constexpr double kLeastDipVolts = 0.2;  // a motor switched on pulls the battery down

// True when any of the identity's kSlotCount data slots has this type code.
bool ReportsType(std::string_view identity, int typeCode) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (DataDefs::SlotType(identity, slot) == typeCode) return true;
  }
  return false;
}

// Status texts are CSV; the flag's name is their first field.
std::string FlagNameOf(const std::string& text) {
  CSVString value(text.c_str());
  CSVString name("");
  CSVString rest("");
  value.split(name, rest);
  return name.text();
}

// Skips bits whose status byte has no slot for this identity (status types run from
// kFirstStatusType, one per byte) and bits beyond the four bytes received. The first bit with the
// name wins.
std::optional<int> StatusBitNamed(std::string_view identity, std::string_view name) {
  const StatusDefs defs;
  for (int bit = 0; bit < kStatusBitCount; ++bit) {
    if (!ReportsType(identity, kFirstStatusType + StatusByteOf(bit))) continue;
    if (StatusByteOf(bit) >= kReceivedStatusBytes) continue;
    if (FlagNameOf(defs.StatusText(identity, bit)) == name) return bit;
  }
  return std::nullopt;
}

// Rounds half away from zero: 799.5 gives 800.
std::string Whole(double value) { return formatInteger(std::llround(value)); }
std::string Volts(double value) { return formatFixed(value, 4, 1, '.'); }
std::string SecondsText(double value) { return formatFixed(value, 4, 1, '.') + " s"; }

// The samples of each phase of a test.
struct Phases {
  std::vector<const TestSample*> before, during, after;
  const TestSample* start = nullptr;  // where the engine stood at "Set"

  // Times are seconds from Set. Negative ones fall before it, ones up to and including the Cancel
  // time fall during, and later ones fall after. With no Cancel recorded, every non-negative
  // sample is during.
  explicit Phases(const TestRecording& r) {
    for (const TestSample& s : r.samples) {
      if (s.seconds < 0)
        before.push_back(&s);
      else if (!r.cancelSeconds || s.seconds <= *r.cancelSeconds)
        during.push_back(&s);
      else
        after.push_back(&s);
    }
    // The baseline is the last reading before Set, or else the first one during the test; it is
    // null when there are neither.
    start = !before.empty() ? before.back() : !during.empty() ? during.front() : nullptr;
  }
  // The Cancel time, or else the time of the last sample during the test.
  double duration(const TestRecording& r) const {
    if (r.cancelSeconds) return *r.cancelSeconds;
    return during.empty() ? 0.0 : during.back()->seconds;
  }
};

using Reading = std::function<double(const TestSample&)>;

struct Range {
  double low = 0, high = 0;
};

// Needs a non-empty list, as it reads the first sample; Judge and each caller make sure of that.
Range RangeOf(const std::vector<const TestSample*>& samples, const Reading& read) {
  Range range{read(*samples.front()), read(*samples.front())};
  for (const TestSample* s : samples) {
    range.low = std::min(range.low, read(*s));
    range.high = std::max(range.high, read(*s));
  }
  return range;
}

// Compares the rounded texts, so 799.6 and 800.4 both read 'at 800'.
std::string RangeText(Range range, const std::string& unit) {
  if (Whole(range.low) == Whole(range.high)) return "at " + Whole(range.low) + unit;
  return "between " + Whole(range.low) + " and " + Whole(range.high) + unit;
}

ActuatorJudgement CannotJudge(const std::string& why) {
  return {ActuatorVerdict::kCannotBeJudged, "cannot be judged from the ECU's values: " + why};
}

// A share of readings within `band` of `target`, after the engine had time to settle.
ActuatorJudgement HoldsValue(const TestRecording& r, const Phases& p, const Reading& read,
                             double target, double band, double settle, double hold,
                             const std::string& what, const std::string& unit) {
  // Only readings from settle seconds on count, and the last of them must lie hold seconds past
  // that. Target idle thus needs 3 + 2 = 5 s, so a test cancelled at 4.2 s cannot be judged.
  std::vector<const TestSample*> settled;
  for (const TestSample* s : p.during) {
    if (s->seconds >= settle) settled.push_back(s);
  }
  if (settled.empty() || settled.back()->seconds - settle < hold) {
    return CannotJudge("the test ran " + SecondsText(p.duration(r)) + "; " + what + " needs " +
                       SecondsText(settle + hold) + " to show it");
  }
  const auto inBand = [&](const TestSample& s) { return std::abs(read(s) - target) <= band; };
  const auto held = std::count_if(settled.begin(), settled.end(),
                                  [&](const TestSample* s) { return inBand(*s); });
  const std::string heldText = what + " read " + RangeText(RangeOf(settled, read), unit) +
                               " against " + Whole(target) + unit + " (within " + Whole(band) +
                               unit + " in " + std::to_string(held) + " of " +
                               std::to_string(settled.size()) + " readings)";
  if (static_cast<double>(held) < kShareInBand * static_cast<double>(settled.size())) {
    return {ActuatorVerdict::kDidNotRespond, heldText};
  }
  std::string evidence = heldText;
  // A last reading before Set that was already in band still passes, but the evidence notes it so
  // the reader can weigh it.
  if (!p.before.empty() && inBand(*p.before.back())) {
    evidence += "; it read so before the test as well";
  }
  return {ActuatorVerdict::kResponded, evidence};
}

// A position monitor that moves at all during the test or in the seconds after it.
ActuatorJudgement Moves(const Phases& p, const Reading& read, const std::string& what) {
  // Movement is measured over the during and after samples, with the baseline added to the range.
  // A monitor at 40 that reads 42 to 44 spans 40 to 44, which is 4 units, and counts as moved.
  std::vector<const TestSample*> moving = p.during;
  moving.insert(moving.end(), p.after.begin(), p.after.end());
  if (moving.empty()) return CannotJudge("no values arrived during the test");
  const double start = read(*p.start);
  Range range = RangeOf(moving, read);
  range.low = std::min(range.low, start);
  range.high = std::max(range.high, start);
  if (range.high - range.low >= kLeastMovement) {
    return {ActuatorVerdict::kResponded, what + " moved " + RangeText(range, " %")};
  }
  return {ActuatorVerdict::kDidNotRespond, what + " stayed " + RangeText(range, " %")};
}

// What one value shows of an on/off actuator: something it did, something it should have
// done and did not, or a note on why it shows nothing.
struct Clue {
  // kShowsResponse and kShowsNone decide a verdict; kSilent only explains why a value tells
  // nothing.
  enum Kind { kShowsResponse, kShowsNone, kSilent } kind;
  std::string text;
};

Clue FlagClue(const Phases& p, std::optional<int> bit, std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (!bit) return {Clue::kSilent, "this ECU reports no " + quoted + " flag"};
  const auto on = [&](const TestSample& s) {
    return (s.statusFlags[static_cast<std::size_t>(StatusByteOf(*bit))] & StatusMaskOf(*bit)) != 0;
  };
  // Only an off-to-on change during the test counts, including one after the flag dropped during
  // the test. A flag already on at Set cannot show the command and gives a silent note.
  bool was = on(*p.start);
  const bool onAtStart = was;
  for (const TestSample* s : p.during) {
    if (!was && on(*s)) {
      return {Clue::kShowsResponse,
              "the " + quoted + " flag turned on " + SecondsText(s->seconds) + " after Set"};
    }
    was = on(*s);
  }
  if (onAtStart) return {Clue::kSilent, "the " + quoted + " flag was on already"};
  return {Clue::kShowsNone, "the " + quoted + " flag stayed off"};
}

// A rise of at least kLeastDutyRise points over the baseline counts, so 20 to 35 responds. A
// baseline of 90 or more leaves no room for such a rise below 100, so it is silent rather than a
// failure.
Clue RiseClue(const Phases& p, bool reported, const Reading& read, const std::string& what) {
  if (!reported) return {Clue::kSilent, "this ECU reports no " + what};
  const double start = read(*p.start);
  const double highest = RangeOf(p.during, read).high;
  if (highest >= start + kLeastDutyRise) {
    return {Clue::kShowsResponse, what + " rose from " + Whole(start) + " to " + Whole(highest)};
  }
  if (start >= 100 - kLeastDutyRise) return {Clue::kSilent, what + " was high already"};
  return {Clue::kShowsNone, what + " stayed " + RangeText(RangeOf(p.during, read), "")};
}

// A dip proves a motor ran; no dip proves nothing, as a strong battery hides a small motor.
Clue DipClue(const Phases& p, bool reported) {
  // A drop of 0.2 V below the baseline at any reading during the test counts, so 13.8 V to 13.5 V
  // responds. The silent clues here carry no text, so Joined leaves them out.
  if (!reported) return {Clue::kSilent, ""};
  const double start = p.start->batteryVolts;
  double lowest = start;
  for (const TestSample* s : p.during) lowest = std::min(lowest, double{s->batteryVolts});
  if (lowest <= start - kLeastDipVolts) {
    return {Clue::kShowsResponse,
            "the battery dipped from " + Volts(start) + " V to " + Volts(lowest) + " V"};
  }
  return {Clue::kSilent, ""};
}

// The texts of clues of one kind, joined with '; '; empty texts are skipped.
std::string Joined(const std::vector<Clue>& clues, Clue::Kind kind) {
  std::string text;
  for (const Clue& clue : clues) {
    if (clue.kind != kind || clue.text.empty()) continue;
    text += (text.empty() ? "" : "; ") + clue.text;
  }
  return text;
}

ActuatorJudgement FromClues(const std::vector<Clue>& clues) {
  const auto any = [&](Clue::Kind kind) {
    return std::any_of(clues.begin(), clues.end(), [&](const Clue& c) { return c.kind == kind; });
  };
  // Any response outweighs any missing one, so a fan flag that stayed off alongside a battery dip
  // still reads as responded.
  if (any(Clue::kShowsResponse))
    return {ActuatorVerdict::kResponded, Joined(clues, Clue::kShowsResponse)};
  if (any(Clue::kShowsNone))
    return {ActuatorVerdict::kDidNotRespond, Joined(clues, Clue::kShowsNone)};
  const std::string notes = Joined(clues, Clue::kSilent);
  // When every clue is silent, their notes say why, or a general line does if every note is empty.
  return CannotJudge(notes.empty() ? "none of them shows this actuator" : notes);
}

double EngineSpeed(const TestSample& s) { return s.engineSpeed; }
double IgnAdvance(const TestSample& s) { return s.ignAdvance; }
double IacAdjMon(const TestSample& s) { return s.iacAdjMon; }
double Egr(const TestSample& s) { return s.egr; }
double Purge(const TestSample& s) { return s.evapPurge; }

ActuatorJudgement EgrStep(const TestRecording& r, const Phases& p) {
  const double start = p.start->egr;
  const double commanded = r.value;
  // A command within 3 of where EGR already stood gives nothing to see.
  if (std::abs(commanded - start) < kLeastMovement) {
    return CannotJudge("EGR stood at " + Whole(start) + " already, the position commanded");
  }
  std::vector<const TestSample*> moving = p.during;
  moving.insert(moving.end(), p.after.begin(), p.after.end());
  const Range range = RangeOf(moving, Egr);
  // Movement is taken in the commanded direction only. Going from 10 towards 50, a highest reading
  // of 14 is a move of 4 and responds; a fall to 5 counts as nothing.
  const double towards = commanded > start ? range.high - start : start - range.low;
  const std::string seen = "EGR went from " + Whole(start) + " to " +
                           Whole(commanded > start ? range.high : range.low) + " (commanded " +
                           Whole(commanded) + ")";
  if (towards >= kLeastMovement) return {ActuatorVerdict::kResponded, seen};
  return {ActuatorVerdict::kDidNotRespond,
          "EGR stayed " + RangeText(range, "") + " (commanded " + Whole(commanded) + ")"};
}

}  // namespace

// The kCannotBeJudged text also begins every CannotJudge evidence, which VerdictLine relies on.
std::string_view VerdictText(ActuatorVerdict verdict) {
  switch (verdict) {
    case ActuatorVerdict::kResponded:
      return "responded";
    case ActuatorVerdict::kDidNotRespond:
      return "did not respond";
    case ActuatorVerdict::kCannotBeJudged:
      break;
  }
  return "cannot be judged";
}

// Which values and status flags this identity's ECU reports, looked up from its data and status
// definitions.
EcuSignals SignalsOf(std::string_view identity) {
  EcuSignals found;
  found.ignAdvance = ReportsType(identity, kIgnAdvanceType);
  found.iacAdjMon = ReportsType(identity, kIacAdjMonType);
  found.egr = ReportsType(identity, kEgrType);
  found.evapPurge = ReportsType(identity, kPurgeType);
  found.batteryVolts = ReportsType(identity, kBatteryType);
  found.radiatorFanBit = StatusBitNamed(identity, "Radiator Fan");
  found.canisterPurgeBit = StatusBitNamed(identity, "Evap. Can. Purge");
  found.egrValveBit = StatusBitNamed(identity, "EGR Valve");
  found.fuelPumpBit = StatusBitNamed(identity, "Fuel Pump");
  return found;
}

// Only the low byte is used: 102 gives lround(799.986) = 800 rpm, and 358 gives the same.
int TargetIdleRpm(int value) { return static_cast<int>(std::lround((value & 0xFF) * 7.843)); }

ActuatorJudgement Judge(const TestRecording& r, const EcuSignals& ecu) {
  const Phases p(r);
  // Both checks guard the helpers below, which read p.start and the first sample during the test
  // without testing them.
  if (p.during.empty() || p.start == nullptr) {
    return CannotJudge("no values arrived during the test");
  }
  // Test numbers follow the order of ActuatorTests.
  switch (r.test) {
    case 1:
      return HoldsValue(r, p, EngineSpeed, TargetIdleRpm(r.value), kIdleBandRpm, kIdleSettleSeconds,
                        kIdleHoldSeconds, "engine speed", " rpm");
    case 2:
      if (!ecu.ignAdvance) return CannotJudge("this ECU reports no ignition advance");
      // Fix Advance uses its one-second settle as its hold too, so the test must run 2 s.
      return HoldsValue(r, p, IgnAdvance, kFixedAdvance, kAdvanceBandDegrees, kAdvanceSettleSeconds,
                        kAdvanceSettleSeconds, "ignition advance", "°");
    case 3:
      if (!ecu.iacAdjMon) return CannotJudge("this ECU reports no IAC Adj Mon");
      return Moves(p, IacAdjMon, "IAC Adj Mon");
    case 4:
      return FromClues(
          {FlagClue(p, ecu.egrValveBit, "EGR Valve"), RiseClue(p, ecu.egr, Egr, "EGR")});
    case 5:
      if (!ecu.egr) return CannotJudge("this ECU reports no EGR position");
      return EgrStep(r, p);
    case 6:
      return FromClues(
          {FlagClue(p, ecu.radiatorFanBit, "Radiator Fan"), DipClue(p, ecu.batteryVolts)});
    case 7:
      return FromClues({FlagClue(p, ecu.canisterPurgeBit, "Evap. Can. Purge"),
                        RiseClue(p, ecu.evapPurge, Purge, "purge duty")});
    case 8:
      return FromClues({FlagClue(p, ecu.fuelPumpBit, "Fuel Pump"), DipClue(p, ecu.batteryVolts)});
    default:
      break;
  }
  return CannotJudge("no such test");
}

// Judge reads the recording before it is moved into the result. A test number outside the table
// leaves the title empty.
JudgedTest JudgedTestOf(TestRecording recording, const EcuSignals& ecu) {
  JudgedTest judged;
  if (recording.test >= 1 && recording.test <= static_cast<int>(ActuatorTests().size())) {
    judged.title = std::string(ActuatorTests()[static_cast<std::size_t>(recording.test - 1)].title);
  }
  judged.judgement = Judge(recording, ecu);
  judged.recording = std::move(recording);
  return judged;
}

// Gives 'Title: verdict, evidence.', such as 'RPM Control: responded, engine speed read at 800 rpm
// ...'.
std::string VerdictLine(const JudgedTest& judged) {
  const std::string& evidence = judged.judgement.evidence;
  const std::string_view verdict = VerdictText(judged.judgement.verdict);
  // The evidence of a test that cannot be judged says so itself.
  if (evidence.starts_with(verdict)) return judged.title + ": " + evidence + ".";
  return judged.title + ": " + std::string(verdict) + ", " + evidence + ".";
}

}  // namespace rizazovoz
