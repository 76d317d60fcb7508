// The link thread, the poller, the supervisor and the simulated ECU together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ecudefs/data_defs.h"
#include "ecudefs/ecu_profile.h"
#include "ecudefs/fault_defs.h"
#include "ecudefs/status_defs.h"
#include "sim_bench.h"
#include "text/csv_string.h"

namespace rizazovoz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Scans the profile's slot codes one by one and is true if any slot carries the code, so a value
// is only checked when this ECU has a slot that feeds it.
bool Has(const EcuProfile& profile, int code) {
  return std::find(profile.slotTypes.begin(), profile.slotTypes.end(), code) !=
         profile.slotTypes.end();
}

// What the dashboard shows is the engine's value within one step of its slot (plus one for
// values truncated to whole numbers).
void ExpectDecodedEngine(const LiveValues& v, const EcuProfile& p, const EngineState& s) {
  // Each tolerance below is one step of that value's scale. The scale goes through fabs so the
  // bound is never negative. The extra 1 allows for the whole-number truncation; coolant, air
  // temperature and trim get no extra 1.
  if (Has(p, 5)) {
    EXPECT_NEAR(v.engineSpeed, s.engineSpeedRpm, std::fabs(p.rpmScale) + 1);
  }
  if (Has(p, 6)) {
    EXPECT_NEAR(v.roadSpeed, s.roadSpeedKmh, std::fabs(p.speedScale) + 1);
  }
  if (Has(p, 7)) {
    EXPECT_NEAR(v.coolantTemp, s.coolantC, std::fabs(p.ctsScale));
  }
  if (Has(p, 8)) {
    EXPECT_NEAR(v.airTemp, s.intakeAirC, std::fabs(p.iatScale));
  }
  if (Has(p, 13)) {
    EXPECT_NEAR(v.tpsPercent, s.throttlePercent, std::fabs(p.tpsScale) + 1);
  }
  if (Has(p, 15)) {
    // O2 and battery readings come from a raw count divided by a divisor, so one step is 1 /
    // divisor rather than a scale.
    EXPECT_NEAR(v.o2Volts[0], s.o2Volts[0], 1 / p.o2Divisor);
  }
  if (Has(p, 24)) {
    EXPECT_NEAR(v.ignAdvance, s.ignitionAdvanceDeg, std::fabs(p.ignScale) + 1);
  }
  if (Has(p, 26)) {
    EXPECT_NEAR(v.ltft[0], s.longTrim[0], std::fabs(p.trimScale));
  }
  if (Has(p, 30)) {
    EXPECT_NEAR(v.batteryVolts, s.batteryVolts, 1 / p.batteryDivisor);
  }
  if (Has(p, 9)) {
    EXPECT_NEAR(v.mapPressure, s.manifoldMbar, std::fabs(p.airflowScale) + 1);
  }
  // One slot or two can carry air flow. A "MAF" profile is compared with grams per second and any
  // other kind with litres per minute.
  if (Has(p, 11) || Has(p, 12)) {
    const double flow = p.airflowKind == "MAF" ? s.airflowGramsPerSecond : s.airflowLitresPerMinute;
    EXPECT_NEAR(v.airFlow, flow, std::fabs(p.airflowScale) + 1);
  }
  if (Has(p, 36)) {
    EXPECT_NEAR(v.targetIdle, s.targetIdleRpm, std::fabs(p.idleScale) + 1);
  }
}

// The bench is held by unique_ptr so a test can call Start again inside a loop. The new bench
// replaces the old one, which is destroyed with its link thread, leaving no state from the
// previous case.
class EndToEndTest : public ::testing::Test {
 protected:
  void Start(const SimulatedEcuConfig& config) { bench_ = std::make_unique<SimBench>(config); }
  SimBench& bench() { return *bench_; }
  // Only the recorded view lines that start with this prefix are kept, in the order they were
  // recorded.
  std::vector<std::string> ConnectionStates() const { return bench_->views.With("main panel 2: "); }
  // Connect and wait for the ECU to have named itself.
  void Connect() {
    // Connect is only called once the link thread lists the interface; this wait is in real time
    // and bounded by the bench's patience.
    ASSERT_TRUE(SimBench::WaitFor([&] { return bench().link.StatusText() == "RUZ Interface"; }));
    bench().session.Connect();
    // With the default of 400 steps this allows 20 seconds of hand-driven clock (400 x 50 ms) to
    // reach "Connected to ECU".
    ASSERT_TRUE(bench().StepUntil([&] { return bench().Connected(); }));
  }

  std::unique_ptr<SimBench> bench_;
};

// "1103" (base 0, end 32, air flow in one slot), "1202" (air flow in two slots), "1601" (a
// mass air-flow ECU) and "F602" (base address 20).
TEST_F(EndToEndTest, ConnectsThenReadsTheBlocksInOrderAndDecodesTheEngine) {
  // Every identity gets a fresh bench, and SCOPED_TRACE names it in any failure. After the loop
  // only the last bench, "F602", remains for the check after it.
  for (const char* identity : {"1103", "1202", "1601", "F602"}) {
    SCOPED_TRACE(identity);
    Start(SteadyEcu(identity));
    Connect();
    EXPECT_THAT(ConnectionStates(),
                ElementsAre("main panel 2: Trying to Connect", "main panel 2: Connected to ECU"));
    EXPECT_EQ(bench().session.identityText(), identity);
    EXPECT_THAT(bench().views.With("ecu id: "), ElementsAre(std::string("ecu id: ") + identity));

    const int base = DataDefs::baseAddress(identity);
    const int span = DataDefs::endAddress(identity) - base;
    std::vector<int> cycle;
    // For "1103" (base 0, end 32) the cycle is 0, 8, 16, 24, 32. The two cycles plus the base make
    // 11 expected reads, and the last one shows the poller wrapping back to the first block.
    for (int position = 0; position <= span; position += 8) cycle.push_back(base + position);
    std::vector<int> twoCycles = cycle;
    twoCycles.insert(twoCycles.end(), cycle.begin(), cycle.end());
    twoCycles.push_back(base);

    // Reads are counted only from this index on, so the requests made while connecting are left
    // out.
    const std::size_t first = bench().recorder.sent.size();
    ASSERT_TRUE(bench().StepUntil(
        [&] { return bench().ReadBlocksFrom(first).size() >= twoCycles.size(); }));
    EXPECT_THAT(bench().ReadBlocksFrom(first), ::testing::ElementsAreArray(twoCycles));
    EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
    // The decoded values are compared with the simulated engine's own state at the same moment.
    // This works because SteadyEcu sets the engine to steady.
    ExpectDecodedEngine(bench().session.values(), bench().session.profile(), bench().Engine());
  }
  EXPECT_EQ(bench().session.values().engineSpeed, 800);  // "F602": count 3200 at 0.25 rpm
}

// The dashboard follows the running engine: the coolant warms up, the engine idles and blips.
TEST_F(EndToEndTest, DecodedValuesFollowTheEngineOverTime) {
  SimulatedEcuConfig config;
  config.identity = "1103";
  // A fixed seed makes the simulated engine's run the same on every test run.
  config.engine.seed = 9;
  Start(config);
  Connect();
  const float coldCoolant = bench().session.values().coolantTemp;
  // Starts above any engine speed, so the first real reading replaces it.
  int lowestRpm = 100000;
  int highestRpm = 0;
  for (int tick = 0; tick < 1200; ++tick) {  // one minute
    bench().Step();
    ASSERT_FALSE(HasFatalFailure());
    // Until the first cycle has read every block the values are still zero, and a zero would pull
    // lowestRpm down.
    if (tick < 20) continue;  // the first read cycle
    const int rpm = bench().session.values().engineSpeed;
    lowestRpm = std::min(lowestRpm, rpm);
    highestRpm = std::max(highestRpm, rpm);
  }
  EXPECT_GT(bench().session.values().coolantTemp, coldCoolant + 5);
  EXPECT_GT(lowestRpm, 700);
  EXPECT_GT(highestRpm, 1300);
  EXPECT_LT(highestRpm, 4000);
  EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
}

// What a fault viewer and a status flag viewer make of the live values: the ECU raises
// faults now and then, which stay stored after they went, and each set fault bit reads as a
// fault of this ECU; the status flags move with the engine and only implemented ones are set.
TEST_F(EndToEndTest, FaultsAndStatusFlagsReachTheLiveValuesAndReadThroughTheEcusTexts) {
  const std::string identity = "1103";
  SimulatedEcuConfig config;
  config.identity = identity;
  Start(config);
  Connect();
  const FaultDefs faultDefs;
  const StatusDefs statusDefs;
  const CSVString unimplemented(std::string(kUnimplementedStatusName).c_str());
  bool sawCurrent = false;
  bool sawCurrentGo = false;
  bool sawStored = false;
  std::set<int> unallocatedFaultBits;
  std::set<int> hiddenStatusBits;
  std::set<std::string> seen;  // "name=state" as the status viewer shows them
  const std::set<std::string> wanted = {"Idle Position=IDLE",     "Idle Position=OPEN",
                                        "Rich/Lean Monitor=RICH", "Rich/Lean Monitor=LEAN",
                                        "EGR Valve=ON",           "Evap. Can. Purge=ON"};
  // std::includes needs both ranges sorted; std::set keeps them sorted. The loop below ends as
  // soon as this holds, so most runs stop well short of the limit.
  const auto allSeen = [&] {
    return sawCurrentGo && sawStored &&
           std::includes(seen.begin(), seen.end(), wanted.begin(), wanted.end());
  };
  // 12 x 60 x 20 = 14400 steps of 50 ms each.
  for (int tick = 0; tick < 12 * 60 * 20 && !allSeen(); ++tick) {  // at most 12 minutes
    bench().Step();
    ASSERT_FALSE(HasFatalFailure());
    const LiveValues& v = bench().session.values();
    // Every fault bit that is set must name a fault of this ECU. A bit whose text is the
    // unallocated text is collected, and the set must stay empty.
    for (int bit = 0; bit < kFaultBitCount; ++bit) {
      if ((v.faultFlags[static_cast<std::size_t>(FaultByteOf(bit))] & FaultMaskOf(bit)) != 0 &&
          faultDefs.FaultText(identity, bit) == kUnallocatedFaultText) {
        unallocatedFaultBits.insert(bit);
      }
    }
    const bool current = v.faultFlags[0] != 0 || v.faultFlags[1] != 0 || v.faultFlags[4] != 0;
    // This turns true only on a step with no current fault bytes set that comes after an earlier
    // step that had some, so a fault has to appear and then go.
    sawCurrentGo = sawCurrentGo || (sawCurrent && !current);
    sawCurrent = sawCurrent || current;
    sawStored = sawStored || v.faultFlags[2] != 0 || v.faultFlags[3] != 0;
    for (int bit = 0; bit < kStatusBitCount; ++bit) {
      // The status text is split field by field. The first split takes off the name and the second
      // the off-text, and each time the rest goes back into text.
      CSVString text(statusDefs.StatusText(identity, bit).c_str());
      CSVString name("");
      CSVString off("");
      text.split(name, text);
      text.split(off, text);  // the on-text is what remains
      const bool set =
          (v.statusFlags[static_cast<std::size_t>(StatusByteOf(bit))] & StatusMaskOf(bit)) != 0;
      // A name that does not differ from the unimplemented marker means the bit has no meaning for
      // this ECU, so it must never read as set.
      if (!name.differs(unimplemented)) {
        if (set) hiddenStatusBits.insert(bit);
      } else {
        seen.insert(std::string(name.text()) + "=" + (set ? text.text() : off.text()));
      }
    }
  }
  EXPECT_TRUE(sawCurrent);
  EXPECT_TRUE(sawCurrentGo);
  EXPECT_TRUE(sawStored);
  EXPECT_THAT(unallocatedFaultBits, IsEmpty());
  EXPECT_THAT(hiddenStatusBits, IsEmpty());
  // This repeats the includes check from the loop, but on failure gtest prints both sets.
  EXPECT_THAT(wanted, ::testing::IsSubsetOf(seen));
  EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
}

TEST_F(EndToEndTest, ActuatorTestAndResetGoThroughAndShowInTheValues) {
  Start(SteadyEcu("1103"));
  Connect();
  bench().session.CommandActuator(ActuatorMode::RpmControl, 127);  // 127 x 7.843 = 996 rpm
  // The poller drops its actuatorWanted flag once the command has gone through. Only after that
  // are requests counted, from the index taken next.
  ASSERT_TRUE(bench().StepUntil([&] { return !bench().session.poller().actuatorWanted(); }));
  const std::size_t after = bench().recorder.sent.size();
  // Six more reads at "1103"'s eight-slot stride include at least one full cycle. By then the
  // speed and target idle have been read again under the actuator.
  ASSERT_TRUE(bench().StepUntil([&] { return bench().ReadBlocksFrom(after).size() >= 6; }));
  EXPECT_NEAR(bench().session.values().engineSpeed, 996, 2);
  // Target idle gets a wider margin (8) than engine speed (2).
  EXPECT_NEAR(bench().session.values().targetIdle, 996, 8);

  bench().session.RequestReset();
  ASSERT_TRUE(bench().StepUntil([&] { return !bench().session.poller().resetWanted(); }));
  EXPECT_THAT(bench().views.With("message: "), ElementsAre("message: ECU successfully reset"));
  EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
}

// A lost or spoilt answer is one miss, and the same block is asked for one interval later.
TEST_F(EndToEndTest, AMissedAnswerIsCountedOnceAndTheSameBlockAskedAgain) {
  // Both kinds of miss run on their own fresh bench, under the same expectations.
  for (const bool corrupt : {false, true}) {
    SCOPED_TRACE(corrupt ? "corrupted checksum" : "dropped answer");
    Start(SteadyEcu("1103"));
    Connect();
    const std::size_t before = bench().recorder.sent.size();
    // Two reads first put the poller into its steady cycle before a fault is injected.
    ASSERT_TRUE(bench().StepUntil([&] { return bench().ReadBlocksFrom(before).size() >= 2; }));
    if (corrupt) {
      bench().library.CorruptAnswers(1);
    } else {
      bench().library.DropAnswers(1);
    }
    // The next request sent is the one whose answer the library drops or corrupts.
    const std::size_t missedIndex = bench().recorder.sent.size();
    // Three requests are needed from that point: the missed one, its repeat and the request after
    // it.
    ASSERT_TRUE(bench().StepUntil([&] { return bench().recorder.sent.size() >= missedIndex + 3; }));
    const auto& sent = bench().recorder.sent;
    const int interval = bench().session.poller().ticksPerSample();
    EXPECT_EQ(sent[missedIndex + 1].bytes, sent[missedIndex].bytes);
    // The repeat goes out two sample intervals after the missed request, and the request after it
    // follows at the normal one-interval pace.
    EXPECT_EQ(sent[missedIndex + 1].tick - sent[missedIndex].tick, 2 * interval);
    EXPECT_NE(sent[missedIndex + 2].bytes, sent[missedIndex].bytes);  // and on it goes
    EXPECT_EQ(sent[missedIndex + 2].tick - sent[missedIndex + 1].tick, interval);
    // Exactly one miss is counted, and the panel shows that same count once.
    EXPECT_EQ(bench().session.poller().rxErrorCount(), 1);
    EXPECT_THAT(bench().views.With("main panel 4: "), ElementsAre("main panel 4: Rx Errors 1"));
  }
}

// An ECU that answers late, behind an interface that holds bytes back for its latency timer:
// a late answer then reaches the program just before the echo of the request that repeats
// it. Whatever the timing, a slot only ever holds what the ECU's memory holds.
TEST_F(EndToEndTest, LateAnswersNeverPutAnotherBlockOrAnEchoIntoTheSlots) {
  struct Case {
    const char* name;
    int sampleMs;
    int answerDelayMs;
    int latencyMs;
    bool readsEveryBlock;  // answers come in time for the next request
  };
  // Only the first case expects every block to be read: 10 ms delay plus 16 ms latency is 26 ms,
  // inside one 50 ms interval. In the others the answer comes later than one interval (86+16 > 50,
  // 186+16 > 100, 120 > 100), so misses are expected.
  const Case cases[] = {
      {"in time, 16 ms latency", 50, 10, 16, true},
      {"just before the repeat at 50 ms", 50, 86, 16, false},
      {"just before the repeat at 100 ms", 100, 186, 16, false},
      {"later than one interval at 100 ms", 100, 120, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedEcuConfig config = SteadyEcu("1103");
    config.processingDelay = std::chrono::milliseconds(c.answerDelayMs);
    config.interfaceLatency = std::chrono::milliseconds(c.latencyMs);
    Start(config);
    // The sample interval is set before connecting, so polling starts at that rate.
    bench().session.SetSampleInterval(c.sampleMs);
    Connect();
    const auto memory =
        bench().library.Inspect([](const SimulatedEcu& ecu) { return ecu.memory().bytes(); });
    // Slot i is compared with memory[i] directly, which relies on "1103" having base address 0.
    // With end 32 the slots checked are 0 to 32.
    const int span = bench().session.profile().endAddress;
    std::set<int> slotsRead;
    for (int step = 0; step < 80; ++step) {
      bench().Step();
      const auto& raw = bench().session.values().rawSlotValues;
      for (int slot = 0; slot <= span; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (raw[i] == 0) continue;  // not read yet (or zero in memory too)
        // ASSERT returns from the whole test body on the first slot that differs. No later step or
        // case runs after it.
        ASSERT_EQ(raw[i], memory[i]) << "slot " << slot << " at step " << step;
        slotsRead.insert(slot);
      }
    }
    if (c.readsEveryBlock) {
      EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
      // Zero raw values are skipped, so only the non-zero memory bytes in 0..span can ever be
      // counted. Equality means each of them was read at least once.
      EXPECT_EQ(slotsRead.size(), static_cast<std::size_t>(std::count_if(
                                      memory.begin(), memory.begin() + span + 1,
                                      [](std::uint8_t byte) { return byte != 0; })));
    } else {
      EXPECT_GT(bench().session.poller().rxErrorCount(), 0);
    }
  }
}

TEST_F(EndToEndTest, UnplugAndReplugReconnectsWithoutUserAction) {
  Start(SteadyEcu("1103"));
  Connect();
  // The link thread notices the unplug in real time, so the test waits for its status before
  // stepping.
  bench().library.Unplug();
  ASSERT_TRUE(SimBench::WaitFor([&] { return bench().link.StatusText() == "No Interface"; }));
  // One step is enough for the session to see the interface gone and stop reading.
  bench().Step();
  EXPECT_EQ(bench().session.connectionState(), "Waiting to Connect");
  EXPECT_FALSE(bench().session.poller().readingEnabled());
  for (int i = 0; i < 10; ++i) bench().Step();  // nothing happens while it is out
  EXPECT_EQ(bench().session.connectionState(), "Waiting to Connect");

  bench().library.Plug();
  // The session is not told to connect again; plugging back in alone has to bring it to "Connected
  // to ECU".
  ASSERT_TRUE(bench().StepUntil([&] { return bench().Connected(); }));
  EXPECT_THAT(ConnectionStates(),
              ElementsAre("main panel 2: Trying to Connect", "main panel 2: Connected to ECU",
                          "main panel 2: Waiting to Connect", "main panel 2: Connected to ECU"));
  const std::size_t after = bench().recorder.sent.size();
  ASSERT_TRUE(bench().StepUntil([&] { return bench().ReadBlocksFrom(after).size() >= 2; }));
  // After reconnecting, reading starts again from block 0, then 8.
  EXPECT_THAT(bench().ReadBlocksFrom(after), ElementsAre(0, 8));
}

TEST_F(EndToEndTest, SilentEcuKeepsTryingAndConnectsOnceItAnswers) {
  Start(SteadyEcu("1103"));
  // The ECU is silenced before Connect, so no identity answer ever arrives.
  bench().library.SetSilent(true);
  ASSERT_TRUE(SimBench::WaitFor([&] { return bench().link.StatusText() == "RUZ Interface"; }));
  bench().session.Connect();
  // Each unanswered attempt is counted as a receive error, and three of them show the session
  // retrying without connecting.
  ASSERT_TRUE(bench().StepUntil([&] { return bench().session.poller().rxErrorCount() >= 3; }));
  EXPECT_EQ(bench().session.connectionState(), "Trying to Connect");
  // While silent, every request sent is the same three-byte frame: no read request goes out before
  // an identity is known.
  for (const auto& sent : bench().recorder.sent) {
    EXPECT_THAT(sent.bytes, ElementsAre(0x10, 0x03, 0xED));
  }
  bench().library.SetSilent(false);
  ASSERT_TRUE(bench().StepUntil([&] { return bench().Connected(); }));
}

TEST_F(EndToEndTest, UnlistedEcuGoesToRawDisplayAndIsStillRead) {
  Start(SteadyEcu("ABCD"));
  Connect();
  EXPECT_THAT(bench().views.With("message: "),
              ElementsAre("message: Formatted data not available for ECU ID ABCD. Please "
                          "contact Ostrand Ltd"));
  EXPECT_THAT(bench().views.With("hide main"), ElementsAre("hide main, show viewer"));
  const std::size_t after = bench().recorder.sent.size();
  ASSERT_TRUE(bench().StepUntil([&] { return bench().ReadBlocksFrom(after).size() >= 3; }));
  // Two more steps let the answer to the last counted request come in before the error count is
  // checked.
  bench().Step();  // its answer
  bench().Step();
  EXPECT_EQ(bench().session.poller().rxErrorCount(), 0);
  // An unlisted ECU has no profile loaded, so every read asks for block 0.
  EXPECT_THAT(bench().ReadBlocksFrom(after), ::testing::Each(0));  // nothing loaded: block 0
  const auto memory =
      bench().library.Inspect([](const SimulatedEcu& ecu) { return ecu.memory().bytes(); });
  // Block 0 fills the first eight slots, and each must match the ECU's memory byte for byte.
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(bench().session.values().rawSlotValues[static_cast<std::size_t>(slot)],
              memory[static_cast<std::size_t>(slot)])
        << slot;
  }
}

TEST_F(EndToEndTest, Obd2EcuIsToldApartAndKeepsTheProfileItHad) {
  Start(SteadyEcu("1B34"));
  Connect();
  EXPECT_EQ(bench().session.identityText(), "1B34");
  EXPECT_THAT(bench().views.With("message: "),
              ElementsAre("message: OBD2 ECU detected - limited functionality available"));
  EXPECT_THAT(bench().views.With("viewer formatted"), IsEmpty());
  EXPECT_THAT(bench().views.With("hide main"), IsEmpty());
  // No profile is loaded for this ECU, so the profile's end address stays at 0.
  EXPECT_EQ(bench().session.profile().endAddress, 0);
  const std::size_t after = bench().recorder.sent.size();
  ASSERT_TRUE(bench().StepUntil([&] { return bench().ReadBlocksFrom(after).size() >= 2; }));
  // With end address 0 the poller keeps asking for block 0 only.
  EXPECT_THAT(bench().ReadBlocksFrom(after), ElementsAre(0, 0));
}

}  // namespace
}  // namespace rizazovoz
