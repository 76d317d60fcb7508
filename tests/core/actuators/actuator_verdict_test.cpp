/*
 * Tests Judge, which reads a TestRecording (test number, commanded value, cancel time and samples
 * timed from "Set") together with an EcuSignals telling which values and status-flag bits the ECU
 * reports. It returns a verdict of responded, did not respond or cannot be judged, with evidence
 * text. Recorded builds synthetic recordings in which each case changes only the values its rule
 * reads. Further tests cover SignalsOf for several ECU identities, TargetIdleRpm, and how
 * VerdictLine joins title, verdict and evidence.
 */
#include "actuators/actuator_verdict.h"

#include <gtest/gtest.h>

#include <functional>

#include "ecudefs/status_defs.h"

namespace rizazovoz {
namespace {

using V = ActuatorVerdict;

// A recording of one test: readings every quarter second from 2 s before "Set" to 3 s after
// "Cancel", each made by `shape` from the time since "Set".
TestRecording Recorded(int test, int value, double cancel,
                       const std::function<void(TestSample&, double)>& shape) {
  TestRecording r{test, value, cancel, {}};
  // Quarter seconds add up exactly in binary, so the last sample lands on cancel + 3; for a cancel
  // at 8 s that is 53 samples from -2 to 11.
  for (double t = -2.0; t <= cancel + 3.0; t += 0.25) {
    // Every sample starts from a steady idle of 800 rpm against an 800 rpm target, 10° advance,
    // IAC Adj Mon 46 and 13.8 V, so a case differs from it only where its shape says.
    TestSample s;
    s.seconds = t;
    s.engineSpeed = 800;
    s.targetIdle = 800;
    s.ignAdvance = 10;
    s.iacAdjMon = 46;
    s.batteryVolts = 13.8F;
    shape(s, t);
    r.samples.push_back(s);
  }
  return r;
}

// Both ends count, so the sample at "Set" (0) and the one at cancel lie inside the test.
bool During(double t, double cancel) { return t >= 0 && t <= cancel; }

// Only turns a flag on; passing false leaves the fresh sample's flag bytes as they are.
void SetFlag(TestSample& s, int bit, bool on) {
  if (on) s.statusFlags[static_cast<std::size_t>(StatusByteOf(bit))] |= StatusMaskOf(bit);
}

// An ECU that reports every value the rules read, with the four flags in status byte 0 as
// "17E2" has them, and one that reports only engine speed, advance, battery and purge duty.
const EcuSignals kFull{true, true, true, true, true, 2, 4, 6, 5};
const EcuSignals kBare{true, false, false, true, true, {}, {}, {}, {}};

struct Case {
  const char* name;
  // A reference to kFull or kBare, so each case points at one of the two shared signal sets.
  const EcuSignals& signals;
  TestRecording recording;
  ActuatorVerdict verdict;
  const char* evidence;  // a part of it that names the reason
};

TEST(ActuatorVerdict, EachRuleJudgesItsRecordedValues) {
  const int fan = *kFull.radiatorFanBit;
  const int purge = *kFull.canisterPurgeBit;
  const int egrValve = *kFull.egrValveBit;
  const int pump = *kFull.fuelPumpBit;
  // Value 153 for RPM Control stands for 1200 rpm (153 * 2000 / 255 = 1200), the target the idle
  // evidence names.
  const Case cases[] = {
      {"idle held", kFull,
       Recorded(1, 153, 8,
                [](TestSample& s, double t) {
                  // Speed stays at 800 until 1.5 s, then 1050 until 2.5 s, then 1190, and 1205
                  // after 5 s. The evidence names only 1190 to 1205, so the samples at 1050 are
                  // left out of the range it reports.
                  if (During(t, 8) && t > 1.5)
                    s.engineSpeed = t < 2.5 ? 1050 : 1190 + (t > 5 ? 15 : 0);
                }),
       V::kResponded, "engine speed read between 1190 and 1205 rpm against 1200 rpm"},
      {"idle ignored", kFull, Recorded(1, 153, 8, [](TestSample&, double) {}), V::kDidNotRespond,
       "engine speed read at 800 rpm against 1200 rpm (within 100 rpm in 0 of"},
      {"idle too short", kFull, Recorded(1, 153, 2, [](TestSample&, double) {}), V::kCannotBeJudged,
       "the test ran 2.0 s; engine speed needs 5.0 s"},
      {"advance fixed", kFull,
       Recorded(2, 16, 4,
                [](TestSample& s, double t) {
                  if (During(t, 4) && t > 0.5) s.ignAdvance = 16;
                }),
       V::kResponded, "ignition advance read at 16°"},
      {"advance free", kFull,
       Recorded(2, 16, 4,
                [](TestSample& s, double t) { s.ignAdvance = 10 + static_cast<int>(t) % 3; }),
       V::kDidNotRespond, "ignition advance read between 10 and 12°"},
      {"iac sweeps after cancel", kFull,
       Recorded(3, 0, 2,
                [](TestSample& s, double t) {
                  // IAC Adj Mon drops to 0 only between 2.5 and 4 s, after the cancel at 2 s, and
                  // still counts as a response: this rule also watches the time after Cancel.
                  if (t > 2.5 && t < 4) s.iacAdjMon = 0;
                }),
       V::kResponded, "IAC Adj Mon moved between 0 and 46 %"},
      {"iac still", kFull,
       Recorded(3, 0, 4, [](TestSample& s, double t) { s.iacAdjMon = t > 1 ? 47 : 46; }),
       V::kDidNotRespond, "IAC Adj Mon stayed between 46 and 47 %"},
      {"iac not reported", kBare, Recorded(3, 0, 4, [](TestSample&, double) {}), V::kCannotBeJudged,
       "this ECU reports no IAC Adj Mon"},
      {"egr steps", kFull,
       Recorded(5, 40, 4,
                [](TestSample& s, double t) {
                  // Reaching 38 against a command of 40 counts as a response.
                  if (During(t, 4) && t > 0.5) s.egr = 38;
                }),
       V::kResponded, "EGR went from 0 to 38 (commanded 40)"},
      {"egr stuck", kFull, Recorded(5, 40, 4, [](TestSample&, double) {}), V::kDidNotRespond,
       "EGR stayed at 0 (commanded 40)"},
      {"egr there already", kFull, Recorded(5, 0, 4, [](TestSample&, double) {}),
       V::kCannotBeJudged, "EGR stood at 0 already"},
      {"fan flag on", kFull,
       Recorded(6, 0, 4,
                [&](TestSample& s, double t) { SetFlag(s, fan, During(t, 4) && t > 0.3); }),
       V::kResponded, "the \"Radiator Fan\" flag turned on 0.5 s after Set"},
      {"fan flag stays off", kFull, Recorded(6, 0, 4, [](TestSample&, double) {}),
       V::kDidNotRespond, "the \"Radiator Fan\" flag stayed off"},
      {"fan already on", kFull,
       Recorded(6, 0, 4, [&](TestSample& s, double) { SetFlag(s, fan, true); }), V::kCannotBeJudged,
       "the \"Radiator Fan\" flag was on already"},
      {"fan without flag dips", kBare,
       Recorded(6, 0, 4,
                [](TestSample& s, double t) {
                  // With kBare there is no fan flag, and a dip in battery voltage during the test
                  // is taken as the fan's load.
                  if (During(t, 4)) s.batteryVolts = 13.4F;
                }),
       V::kResponded, "the battery dipped from 13.8 V to 13.4 V"},
      {"fan without flag", kBare, Recorded(6, 0, 4, [](TestSample&, double) {}), V::kCannotBeJudged,
       "this ECU reports no \"Radiator Fan\" flag"},
      {"purge duty rises", kBare,
       Recorded(7, 0, 4,
                [](TestSample& s, double t) {
                  // kBare has no purge flag but reports purge duty, so a rise in duty alone is a
                  // response.
                  if (During(t, 4)) s.evapPurge = 100;
                }),
       V::kResponded, "purge duty rose from 0 to 100"},
      {"purge flag and duty stay", kFull, Recorded(7, 0, 4, [](TestSample&, double) {}),
       V::kDidNotRespond, "the \"Evap. Can. Purge\" flag stayed off; purge duty stayed at 0"},
      {"purge flag on", kFull,
       Recorded(7, 0, 4, [&](TestSample& s, double t) { SetFlag(s, purge, During(t, 4)); }),
       V::kResponded, "\"Evap. Can. Purge\" flag turned on 0.0 s"},
      {"egr valve opens", kFull,
       Recorded(4, 0, 4,
                [&](TestSample& s, double t) {
                  SetFlag(s, egrValve, During(t, 4));
                  if (During(t, 4)) s.egr = 100;
                }),
       V::kResponded, "flag turned on 0.0 s after Set; EGR rose from 0 to 100"},
      {"egr valve stays shut", kFull, Recorded(4, 0, 4, [](TestSample&, double) {}),
       V::kDidNotRespond, "the \"EGR Valve\" flag stayed off; EGR stayed at 0"},
      {"pump cycles", kFull,
       Recorded(8, 0, 4,
                [&](TestSample& s, double t) {
                  // The pump flag is on before and after the test, and during it only in odd whole
                  // seconds: off from 0 to 0.75 s, on at 1.0 s, the time the evidence names.
                  SetFlag(s, pump, !During(t, 4) || static_cast<int>(t) % 2 == 1);
                }),
       V::kResponded, "the \"Fuel Pump\" flag turned on 1.0 s after Set"},
      {"pump on throughout", kFull,
       Recorded(8, 0, 4, [&](TestSample& s, double) { SetFlag(s, pump, true); }),
       V::kCannotBeJudged, "the \"Fuel Pump\" flag was on already"},
      {"pump dips the battery", kFull,
       Recorded(8, 0, 4,
                [&](TestSample& s, double t) {
                  SetFlag(s, pump, true);
                  if (During(t, 4)) s.batteryVolts = 13.5F;
                }),
       V::kResponded, "the battery dipped from 13.8 V to 13.5 V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActuatorJudgement judged = Judge(c.recording, c.signals);
    // Verdicts are compared through VerdictText so a failure prints readable words; the evidence
    // need only contain the expected part.
    EXPECT_EQ(VerdictText(judged.verdict), VerdictText(c.verdict));
    EXPECT_NE(judged.evidence.find(c.evidence), std::string::npos) << judged.evidence;
  }
}

TEST(ActuatorVerdict, NothingRecordedDuringTheTestCannotBeJudged) {
  TestRecording r{6, 0, 1.0, {}};
  // The only sample lies 1 s before "Set", so nothing falls inside the 0 to 1 s test.
  r.samples.push_back(TestSample{-1.0});
  // For an ECU whose signals include a fan flag, no samples during the test is still a verdict of
  // its own.
  EXPECT_EQ(Judge(r, SignalsOf("17E2")),
            (ActuatorJudgement{V::kCannotBeJudged,
                               "cannot be judged from the ECU's values: no values arrived during "
                               "the test"}));
}

TEST(ActuatorVerdict, SignalsFollowTheEcusSlotsAndStatusBits) {
  // "1103" reports the purge and EGR valve flags, but no fuel pump or fan flag and no IAC Adj Mon.
  const EcuSignals plain = SignalsOf("1103");
  EXPECT_FALSE(plain.fuelPumpBit);
  EXPECT_FALSE(plain.radiatorFanBit);
  EXPECT_EQ(plain.canisterPurgeBit, 5);
  EXPECT_EQ(plain.egrValveBit, 6);
  EXPECT_FALSE(plain.iacAdjMon);
  EXPECT_TRUE(SignalsOf("1112").iacAdjMon);
  const EcuSignals full = SignalsOf("17E2");
  EXPECT_EQ(full.radiatorFanBit, 2);
  EXPECT_EQ(full.fuelPumpBit, 5);
  // "1702" maps its fuel pump to byte 0, and flags to the fifth byte, which never arrives.
  EXPECT_EQ(SignalsOf("1702").fuelPumpBit, 5);
  // TargetIdleRpm undoes the panel's scaling: 102 is 800 rpm and 255 is 2000 rpm.
  EXPECT_EQ(TargetIdleRpm(102), 800);
  EXPECT_EQ(TargetIdleRpm(255), 2000);
}

TEST(ActuatorVerdict, TheVerdictLineNamesTheTestTheVerdictAndTheEvidence) {
  TestRecording r{6, 0, 2.0, {}};
  // Samples at -1, 0, 1, 2 and 3 s, all at 13.8 V, with every other field left at its default.
  for (double t = -1; t <= 3; t += 1)
    r.samples.push_back(TestSample{.seconds = t, .batteryVolts = 13.8F});
  const JudgedTest judged = JudgedTestOf(r, kBare);
  EXPECT_EQ(judged.title, "Radiator Fan Control");
  EXPECT_EQ(VerdictLine(judged),
            "Radiator Fan Control: cannot be judged from the ECU's values: this ECU reports no "
            "\"Radiator Fan\" flag.");
  // samples[2] is the one at 1 s, inside the test; its dip to 13.0 V turns the fan verdict into a
  // response.
  r.samples[2].batteryVolts = 13.0F;
  EXPECT_EQ(VerdictLine(JudgedTestOf(r, kBare)),
            "Radiator Fan Control: responded, the battery dipped from 13.8 V to 13.0 V.");
}

}  // namespace
}  // namespace rizazovoz
