// The poller at the fastest sampling: driven by the time it is given, not by due ticks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "fake_link_port.h"
#include "protocol/ecu_poller.h"
#include "recording_protocol_views.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using TimePoint = EcuPoller::TimePoint;

const Bytes kCancel = {0x15, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0};
const Bytes kActuatorAck = {0x15, 0x03, 0xE8};

Bytes ReadOf(int firstAddress) {
  const ReadRequest read = BuildReadRequest(firstAddress, 0);
  return {read.frame.bytes().begin(), read.frame.bytes().end()};
}
Bytes DataAnswer(std::uint8_t fill) {
  const Bytes data(8, fill);
  const EcuFrame frame = EcuFrame::Make(0x13, data);
  return {frame.bytes().begin(), frame.bytes().end()};
}

class NoDecoder : public SlotByteDecoder {
 public:
  void decode(int, std::uint8_t) override {}
};
class NoIdentity : public IdentityListener {
 public:
  void OnIdentityAnswer(std::uint8_t, std::uint8_t) override {}
};

class FastPollingTest : public ::testing::Test {
 protected:
  FastPollingTest() {
    profile.layoutLoaded = true;
    profile.endAddress = 47;  // six blocks
    poller.SetFastest(true);
    poller.SetFastSampling({.guardGap = 2ms, .answerTimeout = 60ms});
    poller.SetReadingEnabled(true);
  }

  // Services the poller at `at` ms; returns what it sent, empty when nothing.
  Bytes At(int ms) {
    const std::size_t before = link.queued.size();
    poller.Service(true, TimePoint{} + std::chrono::milliseconds(1000 + ms));
    return link.queued.size() > before ? link.queued.back() : Bytes{};
  }
  void Answer(const Bytes& answer) {
    link.EchoLastRequest();
    link.Receive(answer);
  }

  FakeLinkPort link;
  EcuProfile profile;
  LiveValues values;
  NoDecoder decoder;
  NoIdentity identity;
  RecordingProtocolViews views;
  EcuPoller poller{link, profile, values, decoder, identity, views, views};
};

// Each slot keeps the time its byte came, and the link's figures follow the exchanges: the
// echo handled at 5 ms, the answer at 20 ms, 7.04 ms of which its eleven bytes took.
TEST_F(FastPollingTest, SlotsKeepTheirArrivalAndTheTurnaroundIsMeasured) {
  ASSERT_EQ(At(0), ReadOf(0));
  link.EchoLastRequest();
  EXPECT_TRUE(At(5).empty());
  link.Receive(DataAnswer(7));
  At(20);
  EXPECT_EQ(values.slotArrivals[0], TimePoint{} + 1020ms);
  EXPECT_EQ(values.slotArrivals[7], TimePoint{} + 1020ms);
  EXPECT_EQ(values.slotArrivals[8], TimePoint{});  // not read yet
  const LinkFigures figures = poller.linkHealth().At(TimePoint{} + 1022ms, 15625);
  ASSERT_TRUE(figures.turnaroundMs);
  EXPECT_NEAR(*figures.turnaroundMs, 15 - 7.04, 0.01);

  At(22);  // the next read goes out and is never answered
  At(90);
  EXPECT_EQ(poller.linkHealth().At(TimePoint{} + 1090ms, 15625).missesPerMinute, 1);
}

TEST_F(FastPollingTest, TheNextRequestFollowsTheAnswerAfterTheGuardGap) {
  EXPECT_EQ(At(0), ReadOf(0));
  EXPECT_EQ(poller.NextServiceAt(), TimePoint{} + 1060ms);  // the timeout
  Answer(DataAnswer(1));
  EXPECT_TRUE(At(14).empty());  // the answer is handled; the gap has begun
  EXPECT_EQ(poller.NextServiceAt(), TimePoint{} + 1016ms);
  EXPECT_TRUE(At(15).empty());
  EXPECT_EQ(At(16), ReadOf(8));
  EXPECT_EQ(poller.lastAnswerAt(), TimePoint{} + 1014ms);
  EXPECT_EQ(poller.lastRequestAt(), TimePoint{} + 1016ms);
  EXPECT_EQ(values.rawSlotValues[0], 1);
  // Ticks at an interval setting would not have sent the second request before 100 ms.
  EXPECT_EQ(poller.rxErrorCount(), 0);
}

TEST_F(FastPollingTest, AnAnswerNotInWithinTheTimeoutIsAMissAndTheBlockIsAskedAgain) {
  EXPECT_EQ(At(0), ReadOf(0));
  Answer(DataAnswer(1));
  At(14);
  EXPECT_EQ(At(16), ReadOf(8));
  link.EchoLastRequest();  // the ECU says nothing
  EXPECT_TRUE(At(75).empty());
  EXPECT_EQ(poller.rxErrorCount(), 0);
  EXPECT_TRUE(At(76).empty());  // 60 ms after the request: missed, and the gap begins
  EXPECT_EQ(poller.rxErrorCount(), 1);
  EXPECT_EQ(views.calls.back(), "viewer panel 4: Rx Errors 1");
  EXPECT_EQ(At(78), ReadOf(8));  // the same block again
  Answer(DataAnswer(2));
  At(92);
  EXPECT_EQ(At(94), ReadOf(16));
  EXPECT_EQ(values.rawSlotValues[8], 2);
}

TEST_F(FastPollingTest, CommandsGoFirstAndACancelWaitsAtMostOneExchange) {
  EXPECT_EQ(At(0), ReadOf(0));
  poller.CommandActuator(ActuatorMode::Cancel, 0);  // pressed while a read is on the line
  Answer(DataAnswer(1));
  At(14);
  EXPECT_EQ(At(16), kCancel);
  Answer(kActuatorAck);
  At(20);
  EXPECT_EQ(At(22), ReadOf(8));  // reading goes on where it was
  poller.RequestReset();
  poller.RaiseIdentityRequest();
  Answer(DataAnswer(1));
  At(30);
  EXPECT_EQ(At(32), (Bytes{0x10, 0x03, 0xED}));
}

TEST_F(FastPollingTest, WatchedBlocksAreReadMoreOften) {
  profile.slotTypes = {};
  profile.slotTypes[20] = 5;  // engine speed, low byte, in block 2
  profile.slotTypes[9] = 4;   // and its high byte in block 1
  poller.SetWatched(std::uint64_t{1} << 5, 0);
  std::vector<int> blocks;
  int ms = 0;
  for (int i = 0; i < 12; ++i) {
    const Bytes sent = At(ms);
    ASSERT_FALSE(sent.empty()) << i;
    blocks.push_back(sent[2] / 8);
    Answer(DataAnswer(0));
    ms += 14;
    At(ms);
    ms += 2;
  }
  // Blocks 1 and 2 (engine speed's two bytes), then one other, in turn.
  EXPECT_EQ(blocks, (std::vector<int>{1, 2, 0, 1, 2, 3, 1, 2, 4, 1, 2, 5}));
}

TEST_F(FastPollingTest, TicksAtAnIntervalSettingStayAsTheyWere) {
  poller.SetFastest(false);
  EXPECT_FALSE(poller.NextServiceAt());
  EXPECT_TRUE(At(0).empty());  // Service does nothing at an interval setting
  poller.Tick(true);
  EXPECT_EQ(link.queued.size(), 1U);
  EXPECT_EQ(poller.SampleRateText(), "Sample Rate 100ms");
  poller.SetFastest(true);
  EXPECT_EQ(poller.SampleRateText(), "Sample Rate Fastest");
}

}  // namespace
}  // namespace rizazovoz
