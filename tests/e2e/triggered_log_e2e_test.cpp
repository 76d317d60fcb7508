// rizazovoz-log armed on the simulated engine's overheating, and markers dropped by SIGUSR1
// during a run: what lands in the file, beside it and in the capture.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "capture/capture_reader.h"
#include "log_process.h"
#include "logger/marker_file.h"

namespace rizazovoz {
namespace {

#ifdef RIZAZOVOZ_LOG_PATH

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class TriggeredLog : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rizazovoz-trigger-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// The coolant passes 105 °C a few seconds in: the file runs from 3 s before the first row
// above it to 2 s after, a row every 400 ms (the default time base), and the run then ends.
TEST_F(TriggeredLog, KeepsTheSecondsBeforeAndAfterTheOverheating) {
  const pid_t pid = StartLogger({"--simulate", "--sim-trouble", "overheating", "--trigger",
                                 "CTS>105", "--pre", "3", "--post", "2", "--duration", "12",
                                 "--out", "hot.csv", "--channels", "CTS,RPM"},
                                folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::string errors = FileText(folder_ / "errors.txt");
  const std::vector<std::string> lines = CsvLines(folder_ / "hot.csv");
  ASSERT_GT(lines.size(), 3u) << errors;
  EXPECT_EQ(lines[2], "Elapsed Time (ms),CTS,RPM");
  constexpr double kInterval = 400;
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 3; i < lines.size(); ++i) rows.push_back(Cells(lines[i]));
  std::size_t hot = 0;
  while (hot < rows.size() && rows[hot][1] <= 105) ++hot;
  ASSERT_LT(hot, rows.size()) << "no row above 105 °C\n" << errors;
  const double trigger = rows[hot][0];
  EXPECT_NEAR(trigger - rows.front()[0], 3000, kInterval);
  EXPECT_NEAR(rows.back()[0] - trigger, 2000, kInterval);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0] - rows[i - 1][0], kInterval) << "row " << i;  // no row lost or added
  }
  EXPECT_NE(errors.find("armed: waiting for CTS>105"), std::string::npos) << errors;
  EXPECT_NE(errors.find("triggered: CTS>105 at " + std::to_string(static_cast<long>(trigger)) +
                        " ms"),
            std::string::npos)
      << errors;
}

// A command line that cannot be used ends at once with exit code 2 and the reason.
TEST_F(TriggeredLog, AMalformedTriggerOrTroubleIsRefusedWithExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--simulate", "--trigger", "CTS=>105"}, "--trigger: \"CTS=>105\""},
      {{"--sim-trouble", "stalling"}, "it needs --simulate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const pid_t pid = StartLogger(c.args, folder_, "refused.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitStatus(pid), 2);
    const std::string errors = FileText(folder_ / "refused.txt");
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
}

// A marker asked for by SIGUSR1 goes beside the file and into the capture, at its moment.
TEST_F(TriggeredLog, SigusrOneDropsAMarkerBesideTheFileAndIntoTheCapture) {
  const pid_t pid = StartLogger({"--simulate", "--duration", "5", "--interval-ms", "100", "--out",
                                 "run.csv", "--capture", "run.rzcap"},
                                folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (FileText(folder_ / "errors.txt").find("writing run.csv") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  kill(pid, SIGUSR1);
  ASSERT_EQ(ExitStatus(pid), 0) << FileText(folder_ / "errors.txt");

  const MarkerRead read = ReadMarkers(FileText(folder_ / "run.csv.markers"));
  EXPECT_EQ(read.skippedLines, 0);
  ASSERT_EQ(read.markers.size(), 1u) << FileText(folder_ / "errors.txt");
  EXPECT_EQ(read.markers[0].note, "");
  // About a second into the log, as the rows count it.
  EXPECT_GT(read.markers[0].elapsedMs, 800);
  EXPECT_LT(read.markers[0].elapsedMs, 2500);
  const std::vector<std::string> lines = CsvLines(folder_ / "run.csv");
  EXPECT_LT(read.markers[0].elapsedMs, Cells(lines.back())[0]);

  const CaptureRead capture = ReadCaptureFile((folder_ / "run.rzcap").string());
  ASSERT_EQ(capture.error, "");
  ASSERT_EQ(capture.capture.markers.size(), 1u);
  EXPECT_EQ(capture.capture.markers[0].note, "");
  EXPECT_GT(capture.capture.markers[0].micros, read.markers[0].elapsedMs * 1000);
}

#endif

}  // namespace
}  // namespace rizazovoz
