// rizazovoz-log as a user runs it: against ecusim on a pseudo-terminal, and stopped by
// SIGTERM in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ecusim_process.h"
#include "log_process.h"

namespace rizazovoz {
namespace {

#if defined(RIZAZOVOZ_ECUSIM_PATH) && defined(RIZAZOVOZ_LOG_PATH)

class RizazovozLog : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rizazovoz-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    slave_ = ecusim_.FirstLine();
    ASSERT_FALSE(slave_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  EcusimProcess ecusim_{{"--identity", "1103"}};
  std::string slave_;
  std::filesystem::path folder_;
};

TEST_F(RizazovozLog, LogsTheSimulatedEcusValuesAsTheLoggersCsv) {
  const pid_t pid =
      StartLogger({"--port", slave_, "--interval-ms", "100", "--rows", "20", "--channels",
                   "RPM,CTS,Batt Volts*10,Address0", "--out", "drive.csv", "--quiet"},
                  folder_);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::vector<std::string> lines = CsvLines(folder_ / "drive.csv");
  ASSERT_EQ(lines.size(), 3u + 20u);
  EXPECT_EQ(lines[0], "Ostrand log file");
  EXPECT_EQ(lines[1].rfind("Time,", 0), 0u);
  EXPECT_EQ(lines[2], "Elapsed Time (ms),RPM,CTS,Batt Volts*10,Address0");
  for (std::size_t i = 3; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<double> cells = Cells(lines[i]);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], 100.0 * static_cast<double>(i - 2));
    if (i < 6) continue;       // the first rows may precede the first data answers
    EXPECT_GT(cells[1], 500);  // the engine idles, cold or warm
    EXPECT_LT(cells[1], 4000);
    EXPECT_GT(cells[2], -10);  // coolant, °C
    EXPECT_LT(cells[2], 110);
    EXPECT_NEAR(cells[3], 138, 5);  // 13.8 V times ten
  }
}

// An ECU that answers late, behind an adapter that holds bytes for 16 ms: an answer crosses
// the echo of the request that repeats it. No row may hold a request's echo (the block's
// addresses, 0 to 3 in slots 0 to 3, where this ECU's memory holds zeros) as data.
TEST(RizazovozLogLateEcu, NoRowHoldsARequestsEcho) {
  struct Case {
    const char* sampleMs;
    const char* answerDelayMs;
  };
  for (const Case& c : {Case{"50", "70"}, Case{"100", "120"}}) {
    SCOPED_TRACE(std::string("sample ") + c.sampleMs + " ms, answers " + c.answerDelayMs + " ms");
    char pattern[] = "/tmp/rizazovoz-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    EcusimProcess ecusim({"--identity", "1103", "--answer-delay", c.answerDelayMs, "--latency",
                          "16"});
    const std::string slave = ecusim.FirstLine();
    ASSERT_FALSE(slave.empty());
    const pid_t pid = StartLogger({"--port", slave, "--sample-ms", c.sampleMs, "--interval-ms",
                                   "100", "--duration", "4", "--channels",
                                   "Address0,Address1,Address2,Address3", "--out", "late.csv",
                                   "--quiet"},
                                  folder);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitStatus(pid), 0);
    const std::vector<std::string> lines = CsvLines(folder / "late.csv");
    for (std::size_t i = 3; i < lines.size(); ++i) {
      const std::vector<double> cells = Cells(lines[i]);
      ASSERT_EQ(cells.size(), 5u);
      EXPECT_FALSE(cells[1] == 0 && cells[2] == 1 && cells[3] == 2 && cells[4] == 3) << lines[i];
    }
    std::filesystem::remove_all(folder);
  }
}

// ECU 1103 measures air flow: its "MAP" column will never move, and the user is told so; an
// unknown name is refused before anything is opened.
TEST_F(RizazovozLog, WarnsAboutAChannelTheEcuDoesNotProvideAndRefusesAnUnknownName) {
  pid_t pid = StartLogger({"--port", slave_, "--interval-ms", "100", "--rows", "3", "--channels",
                           "RPM,MAP", "--out", "map.csv", "--quiet"},
                          folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  std::ifstream errors(folder_ / "errors.txt");
  const std::string said((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_EQ(said,
            "rizazovoz-log: warning: ECU 1103 does not provide \"MAP\": its column will not "
            "follow the engine\n");
  EXPECT_EQ(CsvLines(folder_ / "map.csv").size(), 3u + 3u);  // the file is as it was

  pid = StartLogger({"--port", slave_, "--channels", "RPM,BOGUS", "--out", "bogus.csv"}, folder_,
                    "refused.txt");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExitStatus(pid), 2);
  std::ifstream refused(folder_ / "refused.txt");
  const std::string text((std::istreambuf_iterator<char>(refused)), {});
  EXPECT_NE(text.find("not a channel name: \"BOGUS\"\nThe channel names are: RPM, MAP, "),
            std::string::npos)
      << text;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bogus.csv"));
}

TEST_F(RizazovozLog, SigtermInTheMiddleLeavesACompleteFile) {
  const pid_t pid = StartLogger(
      {"--port", slave_, "--interval-ms", "40", "--out", "cut.csv", "--quiet"}, folder_);
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(pid, SIGTERM);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::vector<std::string> lines = CsvLines(folder_ / "cut.csv");
  ASSERT_GT(lines.size(), 3u + 5u);
  for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(Cells(lines[i]).size(), 5u);
}

TEST_F(RizazovozLog, NoInterfaceEndsWithExitCodeOne) {
  const pid_t pid =
      StartLogger({"--port", (folder_ / "nothing-here").string(), "--quiet"}, folder_);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExitStatus(pid), 1);
}

// --diagnose against ecusim as a healthy ECU, one switched off and a line that does not
// echo: the report's verdicts and the exit code.
TEST(RizazovozLogDiagnose, SaysWhatIsWrongAndExitsOneUnlessNothingIs) {
  struct Case {
    std::vector<std::string> ecusim;
    int exitCode;
    const char* inReport;
  };
  const Case cases[] = {
      {{"--identity", "1103"}, 0, "[ ok ] 7. ECU identity: ECU 1103, fully described"},
      {{"--silent"}, 1, "[FAIL] 6. ECU answer: no answer at 15625 or 7812 baud"},
      {{"--line-echoes"}, 1, "[FAIL] 5. Echo: the ECU answers, but what is sent does not"},
  };
  char pattern[] = "/tmp/rizazovoz-diagnose-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ecusim.front());
    EcusimProcess ecusim(c.ecusim);
    const std::string slave = ecusim.FirstLine();
    ASSERT_FALSE(slave.empty());
    const pid_t pid = StartLogger({"--diagnose", "--port", slave}, folder, "", "report.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitStatus(pid), c.exitCode);
    std::ifstream in(folder / "report.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(report.find(c.inReport), std::string::npos) << report;
    EXPECT_NE(report.find("[ ok ] 3. Opening the port"), std::string::npos) << report;
  }
  std::filesystem::remove_all(folder);
}

#else
TEST(RizazovozLog, NeedsTheTools) { GTEST_SKIP() << "ecusim or rizazovoz-log is not built"; }
#endif

}  // namespace
}  // namespace rizazovoz
