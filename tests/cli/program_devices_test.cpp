// The device layer the command line asks for, where a capture file is involved.
#include "program_devices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "capture/capture_format.h"
#include "protocol/ecu_frame.h"

namespace rizazovoz {
namespace {

using ::testing::HasSubstr;

// Each test gets a fresh folder from mkdtemp that TearDown removes with everything in it; clock_
// is the clock handed to MakeProgramDevices.
class ProgramDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/program-devices-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern holds the made folder's name afterwards; a
    // fatal failure here stops the test before its body runs.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A capture of one identity exchange, or of none.
  std::string WriteCapture(const std::string& name, bool withIdentity) {
    std::vector<std::uint8_t> file;
    AppendCaptureHeader(file, 0);
    std::vector<std::uint8_t> records;
    const EcuFrame request = BuildIdentifyRequest();
    const std::uint8_t identity[] = {0x11, 0x03};
    const EcuFrame answer = EcuFrame::Make(0x10, identity);
    AppendRecord(records, LineDirection::kSent, 0, request.bytes());
    // The request is also recorded as received, as the echo of the line. Record times add up, so
    // the three records lie at 0, 1000 and 2000 microseconds.
    AppendRecord(records, LineDirection::kReceived, 1000, request.bytes());
    // Without the answer the file holds only the request and its echo, which MakeProgramDevices
    // refuses as holding no answer from an ECU.
    if (withIdentity) AppendRecord(records, LineDirection::kReceived, 1000, answer.bytes());
    AppendChunk(file, records);
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
  }

  ManualClock clock_;
  std::filesystem::path folder_;
};

TEST_F(ProgramDevicesTest, AReplayIsARecordedEcuWithItsTimeline) {
  StartupOptions options;
  options.replayPath = WriteCapture("drive.rzcap", true);
  options.capturePath = (folder_ / "again.rzcap").string();
  ProgramDevices devices = MakeProgramDevices(options, clock_);
  ASSERT_EQ(devices.error, "");
  ASSERT_TRUE(devices.library && devices.timeline && devices.replay && devices.capture);
  // The timeline's duration is the sum of the record times: 0 + 1000 + 1000 = 2000.
  EXPECT_EQ(devices.timeline->durationMicros(), 2000);
  std::uint32_t count = 0;
  ASSERT_EQ(devices.library->CreateDeviceInfoList(count), DeviceStatus::kOk);
  EXPECT_EQ(count, 1u);
  // An empty string from FinishCapture means the capture was finished without error, and the file
  // then exists.
  EXPECT_EQ(devices.FinishCapture(), "");
  EXPECT_TRUE(std::filesystem::exists(options.capturePath));
}

TEST_F(ProgramDevicesTest, FilesThatCannotServeAreRefusedWithAReason) {
  struct Case {
    std::string replay;
    std::string capture;
    const char* error;
  };
  const std::string good = WriteCapture("good.rzcap", true);
  const Case cases[] = {
      {(folder_ / "missing.rzcap").string(), "", "cannot open"},
      {WriteCapture("silent.rzcap", false), "", "holds no answer from an ECU"},
      {good, (folder_ / "." / "good.rzcap").string(), "exists: a capture never replaces"},
      {good, (folder_ / "no" / "such.rzcap").string(), "cannot create the capture file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    StartupOptions options;
    options.replayPath = c.replay;
    options.capturePath = c.capture;
    const ProgramDevices devices = MakeProgramDevices(options, clock_);
    EXPECT_THAT(devices.error, HasSubstr(c.error));
    EXPECT_FALSE(devices.library);
  }
  // The replayed file is untouched by the refused capture.
  StartupOptions replayOnly;
  replayOnly.replayPath = good;
  const ProgramDevices again = MakeProgramDevices(replayOnly, clock_);
  EXPECT_EQ(again.error, "");
}

}  // namespace
}  // namespace rizazovoz
