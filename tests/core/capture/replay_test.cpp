// A recorded ECU answering again: the answers indexed by time, the player's timeline, and
// the device library that puts them on the line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_reader.h"
#include "capture/replay_answers.h"
#include "capture/replay_device_library.h"
#include "capture/replay_time_text.h"
#include "capture/replay_timeline.h"
#include "protocol/ecu_frame.h"
#include "sim/clock.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes Wire(const EcuFrame& frame) { return Bytes(frame.bytes().begin(), frame.bytes().end()); }
Bytes Answer(EcuCommand command, const Bytes& payload) {
  return Wire(EcuFrame::Make(static_cast<std::uint8_t>(command), payload));
}
const ReadRequest kBlock0 = BuildReadRequest(0, 0);  // addresses 0..7

// A capture built record by record, at absolute times in milliseconds.
class CaptureBuilder {
 public:
  CaptureBuilder& Add(int ms, LineDirection direction, const Bytes& bytes) {
    AppendRecord(payload_, direction, static_cast<std::uint64_t>(ms * 1000 - last_), bytes);
    last_ = ms * 1000;
    return *this;
  }
  // A request, its echo and the answer, each in bytes of its own.
  CaptureBuilder& Exchange(int ms, const Bytes& request, const Bytes& answer) {
    return Add(ms, LineDirection::kSent, request)
        .Add(ms, LineDirection::kReceived, request)
        .Add(ms + 10, LineDirection::kReceived, answer);
  }
  Capture Build() const {
    Bytes file;
    AppendCaptureHeader(file, 0);
    AppendChunk(file, payload_);
    CaptureRead read = ParseCapture(file);
    EXPECT_EQ(read.error + read.warning, "");
    return read.capture;
  }

 private:
  Bytes payload_;
  std::int64_t last_ = 0;
};

// Timed by the request: the answer at 210 ms is the ECU's word on the request at 200 ms.
TEST(ReplayAnswers, EachAddressAnswersAsTheLastRequestAtOrBeforeTheMomentWasAnswered) {
  const Capture capture =
      CaptureBuilder()
          .Exchange(0, Wire(BuildIdentifyRequest()), Answer(EcuCommand::Identify, {0x11, 0x03}))
          .Exchange(100, Wire(kBlock0.frame),
                    Answer(EcuCommand::ReadBlock, {1, 2, 3, 4, 5, 6, 7, 8}))
          .Exchange(200, Wire(kBlock0.frame),
                    Answer(EcuCommand::ReadBlock, {9, 2, 3, 4, 5, 6, 7, 8}))
          .Build();
  const ReplayAnswers answers(capture);
  EXPECT_EQ(answers.dataAnswers(), 2u);
  EXPECT_EQ(answers.durationMicros(), 210'000);
  EXPECT_EQ(answers.IdentityAt(0), (std::array<std::uint8_t, 2>{0x11, 0x03}));
  struct Case {
    std::uint8_t address;
    std::int64_t micros;
    std::uint8_t value;
  };
  for (const Case c :
       {Case{0, 0, 1},  // before the first answer: the first
        Case{0, 110'000, 1}, Case{0, 199'999, 1}, Case{0, 200'000, 9}, Case{0, 10'000'000, 9},
        Case{7, 150'000, 8}, Case{200, 150'000, 0}}) {  // never read
    SCOPED_TRACE(testing::Message() << "address " << int(c.address) << " at " << c.micros);
    EXPECT_EQ(answers.ValueAt(c.address, c.micros), c.value);
  }
}

// The echo and the answer of a read can be the same bytes (the memory holds the addresses'
// own numbers); the first is the echo, the second the answer. Frames that answer nothing
// (a corrupt answer's repair, noise) are passed over.
TEST(ReplayAnswers, PairsAnswersWithRequestsPastEchoesAndNoise) {
  const Bytes request = Wire(kBlock0.frame);
  const Bytes echoLike = Answer(EcuCommand::ReadBlock, {0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(request, echoLike);
  Bytes corrupt = Answer(EcuCommand::ReadBlock, {50, 50, 50, 50, 50, 50, 50, 50});
  corrupt.back() ^= 0x5A;
  const Capture capture =
      CaptureBuilder()
          .Exchange(0, request, echoLike)
          .Add(50, LineDirection::kReceived, Answer(EcuCommand::Identify, {1, 2}))
          .Exchange(100, request, corrupt)
          .Build();
  const ReplayAnswers answers(capture);
  EXPECT_EQ(answers.dataAnswers(), 1u);
  EXPECT_EQ(answers.ValueAt(3, 500'000), 3);
  EXPECT_FALSE(answers.IdentityAt(0));  // an identity answer to no identity request
}

// Records of the same microsecond are in the order the file has them: the late echo of an
// unanswered identity request, received just before the request is repeated, is not the
// repeat's echo; the repeat's echo and answer follow.
TEST(ReplayAnswers, RecordsOfTheSameMomentKeepTheirPlaceInTheFile) {
  const Bytes identify = Wire(BuildIdentifyRequest());
  for (const int echoMs : {50, 49}) {  // the same stamp as the repeat, and one before
    SCOPED_TRACE(echoMs);
    const Capture capture = CaptureBuilder()
                                .Add(0, LineDirection::kSent, identify)
                                .Add(echoMs, LineDirection::kReceived, identify)
                                .Exchange(50, identify, Answer(EcuCommand::Identify, {0x11, 0x03}))
                                .Build();
    const ReplayAnswers answers(capture);
    ASSERT_TRUE(answers.IdentityAt(60'000));
    EXPECT_EQ(*answers.IdentityAt(60'000), (std::array<std::uint8_t, 2>{0x11, 0x03}));
  }
}

TEST(ReplayTimeline, PlaysPausesSeeksAndStopsAtTheEnd) {
  ManualClock clock;
  ReplayTimeline timeline(clock, 10'000'000);
  clock.Advance(1s);
  EXPECT_EQ(timeline.positionMicros(), 1'000'000);
  timeline.SetSpeed(4);
  clock.Advance(500ms);
  EXPECT_EQ(timeline.positionMicros(), 3'000'000);
  timeline.Pause();
  clock.Advance(5s);
  EXPECT_EQ(timeline.positionMicros(), 3'000'000);
  timeline.Seek(8'000'000);
  EXPECT_EQ(timeline.positionMicros(), 8'000'000);
  timeline.Play();
  clock.Advance(1s);
  EXPECT_TRUE(timeline.finished());
  EXPECT_EQ(timeline.positionMicros(), 10'000'000);
  timeline.Seek(-5);
  EXPECT_EQ(timeline.positionMicros(), 0);
  for (const auto& [asked, kept] : {std::pair{100.0, 16.0}, {0.0, 0.25}, {0.5, 0.5}}) {
    timeline.SetSpeed(asked);
    EXPECT_EQ(timeline.speed(), kept);
  }
}

TEST(ReplayTimeText, MinutesOrHoursWithTenthsCut) {
  for (const auto& [micros, text] : {std::pair<std::int64_t, const char*>{0, "0:00.0"},
                                     {-5, "0:00.0"},
                                     {99'999, "0:00.0"},
                                     {62'350'000, "1:02.3"},
                                     {3'599'999'999, "59:59.9"},
                                     {3'723'400'000, "1:02:03.4"}}) {
    EXPECT_EQ(ReplayTimeText(micros), text);
  }
}

class ReplayLibraryTest : public ::testing::Test {
 protected:
  ReplayLibraryTest()
      : capture_(CaptureBuilder()
                     .Exchange(0, Wire(BuildIdentifyRequest()),
                               Answer(EcuCommand::Identify, {0x11, 0x03}))
                     .Exchange(100, Wire(kBlock0.frame),
                               Answer(EcuCommand::ReadBlock, {1, 2, 3, 4, 5, 6, 7, 8}))
                     .Exchange(1000, Wire(kBlock0.frame),
                               Answer(EcuCommand::ReadBlock, {10, 20, 30, 40, 50, 60, 70, 80}))
                     .Build()),
        timeline_(clock_, capture_.durationMicros()),
        library_(std::make_shared<ReplayAnswers>(capture_), timeline_) {
    std::uint32_t count = 0;
    EXPECT_EQ(library_.CreateDeviceInfoList(count), DeviceStatus::kOk);
    EXPECT_EQ(count, 1u);
    DeviceDescription description;
    EXPECT_EQ(library_.GetDeviceDescription(0, description), DeviceStatus::kOk);
    EXPECT_EQ(description.View(), "RUZ Interface");
    EXPECT_EQ(library_.Open(0, handle_), DeviceStatus::kOk);
  }

  // Sends the frame; what comes back on the line.
  Bytes Exchange(const Bytes& request) {
    std::size_t written = 0;
    EXPECT_EQ(library_.Write(handle_, request.data(), request.size(), written), DeviceStatus::kOk);
    EXPECT_EQ(library_.WaitForBytes(handle_, 0ms), DeviceStatus::kOk);
    Bytes back(64);
    std::size_t read = 0;
    EXPECT_EQ(library_.Read(handle_, back.data(), back.size(), read), DeviceStatus::kOk);
    back.resize(read);
    return back;
  }
  static Bytes EchoAnd(Bytes request, const Bytes& answer) {
    request.insert(request.end(), answer.begin(), answer.end());
    return request;
  }

  ManualClock clock_;
  Capture capture_;
  ReplayTimeline timeline_;
  ReplayDeviceLibrary library_;
  DeviceHandle handle_ = DeviceHandle::kNone;
};

TEST_F(ReplayLibraryTest, AnswersEachRequestAsTheRecordingDidAtThatMoment) {
  const Bytes read = Wire(kBlock0.frame);
  EXPECT_EQ(Exchange(Wire(BuildIdentifyRequest())),
            EchoAnd(Wire(BuildIdentifyRequest()), Answer(EcuCommand::Identify, {0x11, 0x03})));
  clock_.Advance(500ms);
  EXPECT_EQ(Exchange(read), EchoAnd(read, Answer(EcuCommand::ReadBlock, {1, 2, 3, 4, 5, 6, 7, 8})));
  timeline_.Seek(1'010'000);
  EXPECT_EQ(Exchange(read),
            EchoAnd(read, Answer(EcuCommand::ReadBlock, {10, 20, 30, 40, 50, 60, 70, 80})));
  // Another block than the recording read, in two writes: addresses 4..11, 8..11 never read.
  const Bytes shifted = Wire(BuildReadRequest(4, 0).frame);
  std::size_t written = 0;
  ASSERT_EQ(library_.Write(handle_, shifted.data(), 5, written), DeviceStatus::kOk);
  EXPECT_EQ(Exchange(Bytes(shifted.begin() + 5, shifted.end())),
            EchoAnd(shifted, Answer(EcuCommand::ReadBlock, {50, 60, 70, 80, 0, 0, 0, 0})));
}

TEST_F(ReplayLibraryTest, AcknowledgesCommandsMeantForTheCar) {
  const Bytes reset = Wire(BuildResetRequest());
  EXPECT_EQ(Exchange(reset), EchoAnd(reset, Answer(EcuCommand::ResetEcu, {0})));
  const Bytes fan = Wire(BuildActuatorCommand(ActuatorMode::RadFanControl, 1));
  EXPECT_EQ(Exchange(fan), EchoAnd(fan, Answer(EcuCommand::ActuatorTest, {})));
}

TEST_F(ReplayLibraryTest, WaitsForBytesUntilInterruptedOrTimedOut) {
  EXPECT_EQ(library_.WaitForBytes(handle_, 1ms), DeviceStatus::kTimeout);
  library_.InterruptWait();
  EXPECT_EQ(library_.WaitForBytes(handle_, 10s), DeviceStatus::kInterrupted);
  EXPECT_TRUE(library_.Settled());
  ASSERT_EQ(library_.Close(handle_), DeviceStatus::kOk);
  EXPECT_EQ(library_.WaitForBytes(handle_, 1ms), DeviceStatus::kInvalidHandle);
  std::size_t written = 0;
  const Bytes read = Wire(kBlock0.frame);
  EXPECT_EQ(library_.Write(handle_, read.data(), read.size(), written),
            DeviceStatus::kInvalidHandle);
}

}  // namespace
}  // namespace rizazovoz
