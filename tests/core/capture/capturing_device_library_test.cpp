// The capturing decorator around the simulated interface: the session's bytes reach the
// file with their direction and time, and everything else passes through unchanged.
#include "capture/capturing_device_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "capture/capture_reader.h"
#include "capture/replay_answers.h"
#include "protocol/ecu_frame.h"
#include "sim/clock.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The session runs inside the inner block, so the library and its writer are destroyed before the
// file is read back. Then the records are checked for direction and time, and replayed to see that
// they hold the ECU's answers.
TEST(CapturingDeviceLibrary, RecordsBothDirectionsOfASimulatedSession) {
  // mkdtemp rewrites the six X's in place and creates the folder, so the pattern then names it;
  // the whole folder is removed at the end.
  char pattern[] = "/tmp/capturing-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string path = (folder / "sim.rzcap").string();

  // The clock starts at one hour, yet the record times below start near zero, because they count
  // from the clock's reading when the writer is created.
  ManualClock clock{Clock::time_point{1h}};
  SimulatedEcuConfig config;
  config.identity = "1B34";
  {
    std::string error;
    // The 7 is the capture's start time in Unix microseconds; it comes back as startUnixMicros.
    auto writer = CaptureWriter::Create(path, 7, clock.now(), error);
    ASSERT_TRUE(writer) << error;
    CapturingDeviceLibrary library(std::make_unique<SimulatedDeviceLibrary>(clock, config),
                                   std::move(writer), clock);
    std::uint32_t count = 0;
    ASSERT_EQ(library.CreateDeviceInfoList(count), DeviceStatus::kOk);
    ASSERT_EQ(count, 1u);
    DeviceHandle handle{};
    ASSERT_EQ(library.Open(0, handle), DeviceStatus::kOk);
    // Each exchange writes at +100 ms and reads at +40 ms. So the times are sent 100'000, received
    // 140'000, sent 240'000 and received 280'000 microseconds.
    for (const EcuFrame& request : {BuildIdentifyRequest(), BuildReadRequest(0, 0).frame}) {
      clock.Advance(100ms);
      std::size_t written = 0;
      ASSERT_EQ(library.Write(handle, request.bytes().data(), request.bytes().size(), written),
                DeviceStatus::kOk);
      clock.Advance(40ms);  // the answer is due by then
      std::uint8_t buffer[64];
      std::size_t read = 0;
      ASSERT_EQ(library.Read(handle, buffer, sizeof buffer, read), DeviceStatus::kOk);
      // Command 0x10 gets a 5-byte answer and the block read an 11-byte one; one Read returns the
      // echo and the answer together.
      const std::size_t answerSize = request.command() == 0x10 ? 5 : 11;
      ASSERT_EQ(read, request.bytes().size() + answerSize);  // the echo and the answer
    }
    ASSERT_EQ(library.Close(handle), DeviceStatus::kOk);
  }

  const CaptureRead read = ReadCaptureFile(path);
  ASSERT_EQ(read.error + read.warning, "");
  const Capture& capture = read.capture;
  // There are four records, one sent and one received per exchange: the echo and the answer taken
  // by one Read make a single received record.
  ASSERT_EQ(capture.records.size(), 4u);
  EXPECT_EQ(capture.startUnixMicros, 7);
  EXPECT_EQ(capture.records[0].direction, LineDirection::kSent);
  EXPECT_EQ(capture.records[0].micros, 100'000);
  EXPECT_EQ(capture.records[1].direction, LineDirection::kReceived);
  EXPECT_EQ(capture.records[1].micros, 140'000);
  EXPECT_EQ(capture.records[3].micros, 280'000);
  // What was recorded is the conversation itself: it replays to the ECU's answers.
  const ReplayAnswers answers(capture);
  // The identity "1B34" set in the config comes back as the bytes 0x1B 0x34.
  EXPECT_EQ(answers.IdentityAt(0), (std::array<std::uint8_t, 2>{0x1B, 0x34}));
  EXPECT_EQ(answers.dataAnswers(), 1u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rizazovoz
