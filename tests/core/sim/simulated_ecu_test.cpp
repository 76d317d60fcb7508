/*
 * Drives SimulatedEcu directly on explicit time points. Receive puts host bytes on the line at a
 * given time, AdvanceTo moves the ECU's time so due bytes become Available to Take, and
 * NextAnswerDue tells when the next bytes fall due. Every received byte comes back as an echo once
 * it has crossed the line, and a complete valid request is then answered. The fixture's Ask walks
 * one request through that order and moves its own time on to the answer's.
 */
#include "sim/simulated_ecu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "protocol/ecu_frame.h"

namespace rizazovoz {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Bytes = std::vector<std::uint8_t>;

Bytes Of(const EcuFrame& frame) { return {frame.bytes().begin(), frame.bytes().end()}; }

class SimulatedEcuTest : public ::testing::Test {
 protected:
  // The steady engine keeps memory and engine values still between requests.
  SimulatedEcu MakeEcu(std::string identity = "1103") {
    SimulatedEcuConfig config;
    config.identity = std::move(identity);
    config.engine.steady = true;
    return SimulatedEcu(config, start_);
  }
  static Bytes TakeAll(SimulatedEcu& ecu) {
    Bytes bytes(ecu.Available());
    bytes.resize(ecu.Take(bytes.data(), bytes.size()));
    return bytes;
  }
  // Sends a request at t, takes its echo once it has crossed the line, and returns the answer
  // once it is due.
  Bytes Ask(SimulatedEcu& ecu, const Bytes& request) {
    ecu.Receive(request, t_);
    // Nothing is available yet, not even the echo, whose bytes are still on the line.
    EXPECT_EQ(ecu.Available(), 0u);
    const auto echoed = ecu.NextAnswerDue();
    // No pending bytes means no echo. The caller then gets an empty answer, as it also does below
    // when no answer is scheduled.
    if (!echoed) return {};
    ecu.AdvanceTo(*echoed);
    EXPECT_EQ(TakeAll(ecu), request);  // the echo, its bytes' line time after the request
    const auto due = ecu.NextAnswerDue();
    if (!due) return {};
    // Absent one microsecond early, so the answer appears exactly at its due time.
    ecu.AdvanceTo(*due - microseconds(1));
    EXPECT_EQ(ecu.Available(), 0u);
    ecu.AdvanceTo(*due);
    // The fixture's time moves to the answer's, so the next request follows it.
    t_ = *due;
    return TakeAll(ecu);
  }

  Clock::time_point start_{std::chrono::hours(1)};
  Clock::time_point t_ = start_;
};

TEST_F(SimulatedEcuTest, AnswersEachRequestWithItsEchoFirstAndTheAnswerAfterTheLineTime) {
  SimulatedEcu ecu = MakeEcu("17E2");
  EXPECT_THAT(Ask(ecu, Of(BuildIdentifyRequest())), ElementsAre(0x10, 0x05, 0x17, 0xE2, 0xF2));
  // The echo once the 3 request bytes of 10 bits have crossed the line at 15625 baud; the
  // answer after them, its own 5 bytes and 3 ms of thinking.
  ecu.Receive(Of(BuildIdentifyRequest()), t_);
  // 10 bits at 15625 baud take 640 us, so the 3-byte echo is due 1920 us after the request.
  EXPECT_EQ(*ecu.NextAnswerDue() - t_, microseconds(3 * 640));
  ecu.AdvanceTo(*ecu.NextAnswerDue());
  EXPECT_EQ(TakeAll(ecu), Of(BuildIdentifyRequest()));
  EXPECT_EQ(*ecu.NextAnswerDue() - t_, microseconds(8 * 640 + 3000));
  // At 7812 baud the same 8 bytes take 80e9/7812 ≈ 10,240,655 ns before the 3 ms.
  ecu.ResetLine();
  ecu.SetLineRate(7812);
  t_ += milliseconds(100);
  ecu.Receive(Of(BuildIdentifyRequest()), t_);
  ecu.AdvanceTo(*ecu.NextAnswerDue());
  TakeAll(ecu);
  EXPECT_EQ(*ecu.NextAnswerDue() - t_,
            std::chrono::nanoseconds(8 * 10 * 1'000'000'000LL / 7812) + microseconds(3000));
}

TEST_F(SimulatedEcuTest, ReadsOneMemoryByteForEveryRequestedAddressWrappingAt256) {
  SimulatedEcu ecu = MakeEcu();
  // Eight bytes are read from the start address, so 0xFA runs past 0xFF to 0x00 and 0x01. The
  // answer is 2 leading bytes, 8 data bytes and 1 check byte.
  const Bytes answer = Ask(ecu, Of(BuildReadRequest(0xFA, 0).frame));  // FA FB .. FF 00 01
  ASSERT_EQ(answer.size(), 11u);
  EXPECT_TRUE(FrameCheckPasses(answer));
  const auto& memory = ecu.memory();
  EXPECT_THAT(
      Bytes(answer.begin() + 2, answer.end() - 1),
      ElementsAre(memory.Read(0xFA), memory.Read(0xFB), memory.Read(0xFC), memory.Read(0xFD),
                  memory.Read(0xFE), memory.Read(0xFF), memory.Read(0x00), memory.Read(0x01)));
  // "1103" keeps its engine-speed count in slots 4 and 5: 800 rpm is count 819.
  const Bytes block = Ask(ecu, Of(BuildReadRequest(0, 0).frame));
  ASSERT_EQ(block.size(), 11u);
  // The count is stored high byte first.
  EXPECT_EQ(block[2 + 4] * 256 + block[2 + 5], 819);
}

TEST_F(SimulatedEcuTest, ResetSucceedsAndClearsTheStoredFaults) {
  SimulatedEcuConfig config;
  config.engine.seed = 5;
  SimulatedEcu ecu(config, start_);
  // AdvanceTo alone runs the unsteady seeded engine for ten minutes with nothing on the line.
  ecu.AdvanceTo(start_ + std::chrono::minutes(10));
  t_ = start_ + std::chrono::minutes(10);
  ASSERT_NE(ecu.engine().state().storedFaults[0], 0);  // a fault came and went by now
  EXPECT_THAT(Ask(ecu, Of(BuildResetRequest())), ElementsAre(0x14, 0x04, 0x00, 0xE8));
  EXPECT_EQ(ecu.engine().state().storedFaults[0], 0);
}

TEST_F(SimulatedEcuTest, ActuatorCommandsAreAcknowledgedAndStartTheirTest) {
  struct Case {
    ActuatorMode mode;
    int value;
    EngineTest test;
  };
  SimulatedEcu ecu = MakeEcu();
  // Every mode gets the same 3-byte acknowledgement and sets the engine's running test, and Cancel
  // returns it to kNone.
  for (const Case& c : {Case{ActuatorMode::RpmControl, 102, EngineTest::kHoldIdle},
                        Case{ActuatorMode::FixAdvance, 16, EngineTest::kFixAdvance},
                        Case{ActuatorMode::IacCalibration, 0, EngineTest::kIacCalibration},
                        Case{ActuatorMode::EgrSolControl, 0, EngineTest::kEgrSolenoid},
                        Case{ActuatorMode::EgrStepControl, 40, EngineTest::kEgrStep},
                        Case{ActuatorMode::RadFanControl, 0, EngineTest::kRadiatorFan},
                        Case{ActuatorMode::CanPurgeControl, 0, EngineTest::kCanisterPurge},
                        Case{ActuatorMode::FuelPumpControl, 0, EngineTest::kFuelPump},
                        Case{ActuatorMode::Cancel, 0, EngineTest::kNone}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_THAT(Ask(ecu, Of(BuildActuatorCommand(c.mode, c.value))), ElementsAre(0x15, 0x03, 0xE8));
    EXPECT_EQ(ecu.engine().runningTest(), c.test);
  }
  Ask(ecu, Of(BuildActuatorCommand(ActuatorMode::RpmControl, 102)));
  EXPECT_NEAR(ecu.engine().state().targetIdleRpm, 800, 1);  // 102 steps of 7.843 rpm
  Ask(ecu, Of(BuildActuatorCommand(ActuatorMode::FixAdvance, 16)));
  EXPECT_EQ(ecu.engine().state().ignitionAdvanceDeg, 16);
}

TEST_F(SimulatedEcuTest, EchoesEverythingButAnswersOnlyCompleteValidFrames) {
  SimulatedEcu ecu = MakeEcu();
  // 0x10 0x03 0xEE sums to 0x101, not a multiple of 0x100, and 0x13 0x0B 0x00 are the first three
  // bytes of a read request.
  const Bytes noise = {0x55, 0xAA, 0x10, 0x03, 0xEE, 0x13, 0x0B, 0x00};  // bad sum, then a part
  ecu.Receive(noise, t_);
  t_ += milliseconds(10);
  ecu.AdvanceTo(t_);
  EXPECT_EQ(TakeAll(ecu), noise);
  // Everything is echoed, but nothing is answered, and the unfinished frame is held.
  EXPECT_FALSE(ecu.NextAnswerDue().has_value());
  // The rest of the read request completes the frame that was begun.
  const Bytes request = Of(BuildReadRequest(0, 0).frame);
  ecu.Receive(Bytes(request.begin() + 3, request.end()), t_);
  t_ += milliseconds(10);
  ecu.AdvanceTo(t_);
  EXPECT_EQ(TakeAll(ecu), Bytes(request.begin() + 3, request.end()));
  EXPECT_TRUE(ecu.NextAnswerDue().has_value());
  // Only the completed read counts as a request, not the noise or the bad frame.
  EXPECT_EQ(ecu.requestsHeard(), 1);
}

TEST_F(SimulatedEcuTest, InjectedFaultsDropCorruptOrSilenceAnswersButNeverTheEcho) {
  SimulatedEcu ecu = MakeEcu("1103");
  const Bytes identify = Of(BuildIdentifyRequest());
  ecu.DropAnswers(1);
  // A drop loses just the next answer, the following one comes whole, and Ask still checks every
  // echo.
  EXPECT_TRUE(Ask(ecu, identify).empty());
  EXPECT_THAT(Ask(ecu, identify), ElementsAre(0x10, 0x05, 0x11, 0x03, 0xD7));

  ecu.CorruptAnswers(1);
  const Bytes corrupt = Ask(ecu, identify);
  ASSERT_EQ(corrupt.size(), 5u);
  EXPECT_FALSE(FrameCheckPasses(corrupt));
  EXPECT_TRUE(FrameCheckPasses(Ask(ecu, identify)));

  // SetSilent withholds answers until it is turned off.
  ecu.SetSilent(true);
  EXPECT_TRUE(Ask(ecu, identify).empty());
  ecu.SetSilent(false);
  EXPECT_FALSE(Ask(ecu, identify).empty());
}

TEST_F(SimulatedEcuTest, AnEcuOfAFixedRateAnswersOnlyALineSetToIt) {
  SimulatedEcuConfig config;
  config.baudRate = 7812;
  config.fixedBaudRate = true;
  SimulatedEcu ecu(config, start_);
  const Bytes identify = Of(BuildIdentifyRequest());
  ecu.SetLineRate(15625);
  EXPECT_TRUE(Ask(ecu, identify).empty()) << "heard as noise: echoed, never answered";
  // Setting the line rate leaves a fixed-rate ECU's own rate unchanged.
  EXPECT_EQ(ecu.baudRate(), 7812u);
  ecu.SetLineRate(7812);
  EXPECT_THAT(Ask(ecu, identify), ElementsAre(0x10, 0x05, 0x11, 0x03, 0xD7));
}

TEST_F(SimulatedEcuTest, ResetLineDropsWhatWasOnTheWay) {
  SimulatedEcu ecu = MakeEcu();
  ecu.Receive(Of(BuildIdentifyRequest()), t_);
  ecu.Receive(Bytes{0x13, 0x0B}, t_);
  // ResetLine drops the pending echo, the answer and the half-received 0x13 0x0B, so later bytes
  // cannot complete that frame.
  ecu.ResetLine();
  EXPECT_EQ(ecu.Available(), 0u);
  EXPECT_FALSE(ecu.NextAnswerDue().has_value());
  const Bytes request = Of(BuildReadRequest(0, 0).frame);
  ecu.Receive(Bytes(request.begin() + 2, request.end()), t_);  // the rest alone is no frame
  ecu.AdvanceTo(t_ + milliseconds(20));
  EXPECT_EQ(TakeAll(ecu).size(), request.size() - 2);  // its echo, and nothing after it
  EXPECT_FALSE(ecu.NextAnswerDue().has_value());
}

TEST(ParseIdentityTest, TakesFourHexDigitsOnly) {
  // The digits pair into two bytes, first pair first, in either letter case.
  EXPECT_THAT(*ParseIdentity("17E2"), ElementsAre(0x17, 0xE2));
  EXPECT_THAT(*ParseIdentity("010a"), ElementsAre(0x01, 0x0A));
  // Three or five digits, a non-hex letter, a leading space or a sign are all refused.
  for (const char* bad : {"", "110", "11033", "11G3", " 110", "-110"}) {
    EXPECT_FALSE(ParseIdentity(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace rizazovoz
