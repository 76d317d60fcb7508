// A session captured from ecusim by rizazovoz-log, and replayed by it as fast as it goes:
// the same file on every run, every value one that the captured answers decode to, and a
// capture cut short replayed up to its cut.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/capture_reader.h"
#include "ecudefs/ecu_profile.h"
#include "ecusim_process.h"
#include "livedata/dashboard_readouts.h"
#include "livedata/display_settings.h"
#include "livedata/live_values.h"
#include "livedata/slot_decoder.h"
#include "log_process.h"
#include "logger/log_lines.h"
#include "logger/parameter_table.h"
#include "logview/capture_channels.h"
#include "logview/log_reader.h"
#include "protocol/ecu_frame.h"
#include "protocol/frame_receiver.h"

namespace rizazovoz {
namespace {

#if defined(RIZAZOVOZ_ECUSIM_PATH) && defined(RIZAZOVOZ_LOG_PATH)

const std::vector<std::string> kChannels = {"RPM", "CTS", "Batt Volts*10", "TPS(Volts)",
                                            "Address6"};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Each channel's cells as the logger writes them after each data answer in the capture,
// decoded here apart from the replay: the requests and answers are paired afresh, each
// answer's bytes stored and decoded as the poller does, and a row made of the values.
std::vector<std::set<std::string>> CellsTheAnswersDecodeTo(const Capture& capture) {
  const EcuProfile profile = MakeEcuProfile("1103");
  DisplaySettings settings;  // rizazovoz-log's defaults
  settings.tempUnits = "C";
  settings.speedUnits = "MPH";
  settings.mpgDial = "IAC";
  settings.flowRate = 210;
  LiveValues values;
  DashboardReadouts readouts;
  SlotDecoder decoder(values, profile, settings, readouts);
  const std::vector<Channel> channels(kChannels.begin(), kChannels.end());
  std::vector<std::set<std::string>> cells(kChannels.size());

  FrameReceiver sent;
  FrameReceiver received;
  std::optional<EcuFrame> request;
  bool echoSeen = false;
  for (const CaptureRecord& record : capture.records) {
    for (const std::uint8_t byte : capture.BytesOf(record)) {
      if (record.direction == LineDirection::kSent) {
        if (auto frame = sent.Feed(byte)) {
          request = frame;
          echoSeen = false;
        }
        continue;
      }
      const std::optional<EcuFrame> frame = received.Feed(byte);
      if (!frame || !request || request->command() != 0x13) continue;
      const bool same = std::ranges::equal(frame->bytes(), request->bytes());
      if (same && !echoSeen) {
        echoSeen = true;
        continue;
      }
      for (std::size_t k = 0; k < frame->payload().size(); ++k) {
        const int slot = request->payload()[k] - profile.baseAddress;
        if (slot < 0 || slot >= kSlotCount) continue;
        values.rawSlotValues[static_cast<std::size_t>(slot)] = frame->payload()[k];
        decoder.decode(profile.slotTypes[static_cast<std::size_t>(slot)] & 0xFF,
                       frame->payload()[k]);
      }
      request.reset();
      std::string row;
      AppendLogRow(row, 0, channels, values);
      const std::vector<std::string> fields = Fields(row.substr(0, row.size() - 2));
      for (std::size_t c = 0; c < cells.size(); ++c) cells[c].insert(fields[c + 1]);
    }
  }
  return cells;
}

class CaptureReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/capture-replay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Replays the capture at "max" into the CSV file; the exit status.
  int Replay(const std::string& capture, const std::string& csv) {
    const pid_t pid =
        StartLogger({"--replay", capture, "--speed", "max", "--sample-ms", "50", "--interval-ms",
                     "100", "--channels", Joined(kChannels), "--out", csv, "--quiet"},
                    folder_, csv + ".err");
    return pid > 0 ? ExitStatus(pid) : -1;
  }

  std::filesystem::path folder_;
};

TEST_F(CaptureReplay, ACapturedSessionReplaysToTheSameFileOfRecordedValues) {
  {
    EcusimProcess ecusim({"--identity", "1103"});
    const std::string slave = ecusim.FirstLine();
    ASSERT_FALSE(slave.empty());
    const pid_t pid = StartLogger({"--port", slave, "--capture", "drive.rzcap", "--sample-ms", "50",
                                   "--duration", "4", "--out", "live.csv", "--quiet"},
                                  folder_);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(ExitStatus(pid), 0);
  }
  const CaptureRead capture = ReadCaptureFile((folder_ / "drive.rzcap").string());
  ASSERT_EQ(capture.error + capture.warning, "");
  EXPECT_GT(capture.capture.durationMicros(), 3'900'000);

  ASSERT_EQ(Replay("drive.rzcap", "first.csv"), 0);
  ASSERT_EQ(Replay("drive.rzcap", "second.csv"), 0);
  const std::string first = FileText(folder_ / "first.csv");
  EXPECT_EQ(first, FileText(folder_ / "second.csv"));

  const std::vector<std::string> lines = CsvLines(folder_ / "first.csv");
  ASSERT_GT(lines.size(), 3u + 30u);  // about 4 s of rows, less the time to connect
  EXPECT_LT(lines.size(), 3u + 42u);
  const std::vector<std::set<std::string>> decoded = CellsTheAnswersDecodeTo(capture.capture);
  int rowsBeforeData = 0;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> fields = Fields(lines[i]);
    ASSERT_EQ(fields.size(), kChannels.size() + 1);
    EXPECT_EQ(fields[0], std::to_string(100 * (i - 2)));
    if (fields[1] == "0" && rowsBeforeData == static_cast<int>(i) - 3) {
      ++rowsBeforeData;  // no data answer yet: the values as they start
      continue;
    }
    for (std::size_t c = 0; c < kChannels.size(); ++c) {
      EXPECT_TRUE(decoded[c].contains(fields[c + 1])) << kChannels[c] << " " << fields[c + 1];
    }
  }
  EXPECT_LE(rowsBeforeData, 2);

  // Cut inside its last third: the replay ends at the cut, with the same rows up to there.
  const std::string whole = FileText(folder_ / "drive.rzcap");
  std::ofstream(folder_ / "cut.rzcap", std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
  ASSERT_EQ(Replay("cut.rzcap", "cut.csv"), 0);
  const std::string cut = FileText(folder_ / "cut.csv");
  EXPECT_LT(cut.size(), first.size() * 3 / 4);
  EXPECT_GT(cut.size(), first.size() / 2);
  EXPECT_EQ(first.substr(0, cut.size()), cut);
  EXPECT_NE(FileText(folder_ / "cut.csv.err").find("damaged or cut short after"),
            std::string::npos);
}

// Killed outright, the logger leaves a capture that reads back whole up to its last second.
TEST_F(CaptureReplay, ACaptureSurvivesACrashUpToItsLastSecond) {
  const pid_t pid = StartLogger({"--simulate", "--capture", "crash.rzcap", "--sample-ms", "50",
                                 "--out", "/dev/null", "--quiet"},
                                folder_);
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  kill(pid, SIGKILL);
  ASSERT_EQ(ExitStatus(pid), 128 + SIGKILL);
  const CaptureRead read = ReadCaptureFile((folder_ / "crash.rzcap").string());
  ASSERT_EQ(read.error, "");
  EXPECT_GE(read.capture.durationMicros(), 2'000'000);
  ASSERT_EQ(Replay("crash.rzcap", "crash.csv"), 0);
  EXPECT_GT(CsvLines(folder_ / "crash.csv").size(), 3u + 10u);
}

// The viewer's reading of a capture gives rizazovoz-log's rows at "max", channel by channel,
// and a column for every channel the ECU feeds, not only those asked for.
TEST_F(CaptureReplay, TheViewerReadsACaptureAsTheLoggerReplaysIt) {
  const pid_t pid = StartLogger({"--simulate", "--capture", "drive.rzcap", "--sample-ms", "50",
                                 "--duration", "3", "--out", "/dev/null", "--quiet"},
                                folder_);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  ASSERT_EQ(Replay("drive.rzcap", "replay.csv"), 0);
  const LogRead logged = ReadLogFile(folder_ / "replay.csv");
  ASSERT_EQ(logged.error + logged.SkippedText(), "");

  CaptureReplayOptions options;
  options.sampleMs = 50;
  options.intervalMs = 100;
  std::vector<double> progress;
  const LogRead viewed = ReadCaptureChannels((folder_ / "drive.rzcap").string(), options, nullptr,
                                             [&](double done) { progress.push_back(done); });
  ASSERT_EQ(viewed.error, "");
  EXPECT_GT(viewed.table.columns.size(), kChannels.size() * 3);
  EXPECT_EQ(viewed.table.dateTimeText, logged.table.dateTimeText);
  ASSERT_GT(logged.table.rows(), 15u);
  EXPECT_EQ(viewed.table.elapsedMs, logged.table.elapsedMs);
  for (const LogColumn& column : logged.table.columns) {
    SCOPED_TRACE(column.name);
    if (column.name.starts_with("Address")) continue;  // raw bytes: no channel of the ECU's own
    const auto same = std::find_if(viewed.table.columns.begin(), viewed.table.columns.end(),
                                   [&](const LogColumn& c) { return c.name == column.name; });
    ASSERT_NE(same, viewed.table.columns.end());
    EXPECT_EQ(same->values, column.values);
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0);

  const std::atomic<bool> cancelled{true};
  EXPECT_EQ(ReadCaptureChannels((folder_ / "drive.rzcap").string(), options, &cancelled).error,
            "Cancelled");
  std::ofstream(folder_ / "notes.rzcap") << "not a capture";
  EXPECT_EQ(ReadCaptureChannels((folder_ / "notes.rzcap").string()).error.rfind("Cannot open ", 0),
            0u);
}

TEST_F(CaptureReplay, AFileThatIsNoCaptureIsRefusedWithItsReason) {
  std::ofstream(folder_ / "notes.txt") << "Ostrand log file\r\nTime,12/11/26 19:06:15\r\n";
  EXPECT_EQ(Replay("notes.txt", "none.csv"), 1);
  EXPECT_NE(FileText(folder_ / "none.csv.err").find("notes.txt: not a RizazOvoz capture file"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "none.csv"));
}

#else
TEST(CaptureReplay, NeedsTheTools) { GTEST_SKIP() << "ecusim or rizazovoz-log is not built"; }
#endif

}  // namespace
}  // namespace rizazovoz
