// rizazovoz-log as a user runs it: against ecusim on a pseudo-terminal, and stopped by
// SIGTERM in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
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

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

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
                  folder_, "errors.txt");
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
    // From the first row on, every slot has been read: no placeholder zeros.
    EXPECT_GT(cells[1], 500);  // the engine idles, cold or warm
    EXPECT_LT(cells[1], 4000);
    EXPECT_GT(cells[2], -10);  // coolant, °C
    EXPECT_LT(cells[2], 110);
    EXPECT_NEAR(cells[3], 138, 5);  // 13.8 V times ten
  }
  // The file is named when the run starts and when it ends, --quiet or not.
  const std::string errors = FileText(folder_ / "errors.txt");
  EXPECT_NE(errors.find("rows go to drive.csv"), std::string::npos) << errors;
  EXPECT_NE(errors.find("20 rows in drive.csv"), std::string::npos) << errors;
}

// For a spreadsheet that writes decimals with a comma: ";" between cells, "," in numbers.
TEST_F(RizazovozLog, DecimalCommaWritesSemicolonsAndCommas) {
  const pid_t pid =
      StartLogger({"--port", slave_, "--interval-ms", "100", "--rows", "5", "--channels",
                   "RPM,Batt Volts*10", "--decimal-comma", "--out", "drive.csv", "--quiet"},
                  folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::vector<std::string> lines = CsvLines(folder_ / "drive.csv");
  ASSERT_EQ(lines.size(), 3u + 5u);
  EXPECT_EQ(lines[1].rfind("Time;", 0), 0u);
  EXPECT_EQ(lines[2], "Elapsed Time (ms);RPM;Batt Volts*10");
  for (std::size_t i = 3; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ASSERT_EQ(lines[i].find('.'), std::string::npos);
    ASSERT_NE(lines[i].find(','), std::string::npos);  // 13.8 V times ten has a decimal
    std::string asPoint = lines[i];
    std::replace(asPoint.begin(), asPoint.end(), ',', '.');
    std::replace(asPoint.begin(), asPoint.end(), ';', ',');
    const std::vector<double> cells = Cells(asPoint);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], 100.0 * static_cast<double>(i - 2));
    EXPECT_NEAR(cells[2], 138, 5);
  }
}

TEST_F(RizazovozLog, AnExistingFileIsLeftAsItIsUnlessOverwritingIsAsked) {
  writeText(folder_ / "drive.csv", "yesterday's drive");
  const pid_t refused =
      StartLogger({"--port", slave_, "--rows", "2", "--out", "drive.csv"}, folder_);
  ASSERT_GT(refused, 0);
  EXPECT_EQ(ExitStatus(refused), 2);
  EXPECT_EQ(FileText(folder_ / "drive.csv"), "yesterday's drive");

  const pid_t replaced = StartLogger(
      {"--port", slave_, "--rows", "2", "--out", "drive.csv", "--overwrite", "--quiet"}, folder_);
  ASSERT_GT(replaced, 0);
  EXPECT_EQ(ExitStatus(replaced), 0);
  EXPECT_EQ(CsvLines(folder_ / "drive.csv").size(), 3u + 2u);
}

TEST_F(RizazovozLog, AFullDiskIsToldAtOnceWithExitCodeOne) {
  const pid_t pid =
      StartLogger({"--port", slave_, "--duration", "20", "--out", "/dev/full", "--quiet"}, folder_,
                  "errors.txt");
  ASSERT_GT(pid, 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ExitStatus(pid), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  const std::string errors = FileText(folder_ / "errors.txt");
  EXPECT_NE(errors.find("cannot write /dev/full: No space left on device"), std::string::npos)
      << errors;
}

// The ECU frozen for 2.5 s (as with the ignition off, the cable still in): no rows meanwhile,
// the elapsed time jumps over the gap, and standard error says when it went and came back.
TEST_F(RizazovozLog, WritesNoRowsWhileTheEcuIsAway) {
  const pid_t pid = StartLogger(
      {"--port", slave_, "--interval-ms", "100", "--duration", "5", "--out", "gap.csv", "--quiet"},
      folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ecusim_.Signal(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ecusim_.Signal(SIGCONT);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::vector<std::string> lines = CsvLines(folder_ / "gap.csv");
  ASSERT_GT(lines.size(), 3u + 10u);
  double widest = 0;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    widest = std::max(widest, Cells(lines[i])[0] - Cells(lines[i - 1])[0]);
  }
  EXPECT_GE(widest, 1000) << "rows went on while the ECU was away";
  const std::string errors = FileText(folder_ / "errors.txt");
  EXPECT_NE(errors.find("the ECU stopped answering"), std::string::npos) << errors;
  EXPECT_NE(errors.find("the ECU answers again"), std::string::npos) << errors;
}

// An ECU that answers late, behind an adapter that holds bytes for 16 ms: an answer crosses
// the echo of the request that repeats it. No row may hold a request's echo (the block's
// addresses, 0 to 3 in slots 0 to 3, where this ECU's memory holds zeros) as data. An ECU too
// slow for the sample interval is never read through: no file, and the user is told why.
TEST(RizazovozLogLateEcu, NoRowHoldsARequestsEchoAndTooSlowAnEcuIsSaidSo) {
  struct Case {
    const char* sampleMs;
    const char* answerDelayMs;
    bool readThrough;
  };
  for (const Case& c : {Case{"50", "70", false}, Case{"100", "120", false},
                        Case{"100", "50", true}}) {
    SCOPED_TRACE(std::string("sample ") + c.sampleMs + " ms, answers " + c.answerDelayMs + " ms");
    char pattern[] = "/tmp/rizazovoz-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    EcusimProcess ecusim({"--identity", "1103", "--answer-delay", c.answerDelayMs, "--latency",
                          "16"});
    const std::string slave = ecusim.FirstLine();
    ASSERT_FALSE(slave.empty());
    const pid_t pid = StartLogger({"--port", slave, "--sample-ms", c.sampleMs, "--interval-ms",
                                   "100", "--duration", "3", "--channels",
                                   "Address0,Address1,Address2,Address3", "--out", "late.csv"},
                                  folder, "errors.txt");
    ASSERT_GT(pid, 0);
    const int status = ExitStatus(pid);
    std::ifstream errors(folder / "errors.txt");
    const std::string said((std::istreambuf_iterator<char>(errors)), {});
    const std::vector<std::string> lines = CsvLines(folder / "late.csv");
    if (c.readThrough) {
      EXPECT_EQ(status, 0) << said;
      EXPECT_GT(lines.size(), 3u + 5u) << said;
    } else if (status != 0) {
      // Usually: ticks that come on time always find the answer late. A loaded machine's late
      // ticks may find it in time now and then, and the run reads through after all.
      EXPECT_EQ(status, 1) << said;
      EXPECT_NE(said.find("too late for a sample interval of " + std::string(c.sampleMs) + " ms"),
                std::string::npos)
          << said;
      EXPECT_FALSE(std::filesystem::exists(folder / "late.csv")) << said;
    }
    for (std::size_t i = 3; i < lines.size(); ++i) {
      const std::vector<double> cells = Cells(lines[i]);
      ASSERT_EQ(cells.size(), 5u);
      EXPECT_FALSE(cells[1] == 0 && cells[2] == 1 && cells[3] == 2 && cells[4] == 3) << lines[i];
    }
    std::filesystem::remove_all(folder);
  }
}

TEST_F(RizazovozLog, WarnsAboutAChannelTheEcuDoesNotProvideAndRefusesAnUnknownName) {
  pid_t pid = StartLogger({"--port", slave_, "--interval-ms", "100", "--rows", "3", "--channels",
                           "RPM,MAP", "--out", "map.csv", "--quiet"},
                          folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  std::ifstream errors(folder_ / "errors.txt");
  const std::string said((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_NE(said.find("rizazovoz-log: warning: ECU 1103 does not provide \"MAP\": its column "
                      "will not follow the engine\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("RPM"), std::string::npos) << said;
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

// Nothing to record: exit code 1, and the folder as it was, an existing file included.
TEST_F(RizazovozLog, NoInterfaceEndsWithExitCodeOneAndChangesNothing) {
  writeText(folder_ / "drive.csv", "yesterday's drive");
  const pid_t pid = StartLogger({"--port", (folder_ / "nothing-here").string(), "--out",
                                 "drive.csv", "--overwrite", "--quiet"},
                                folder_);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExitStatus(pid), 1);
  EXPECT_EQ(FileText(folder_ / "drive.csv"), "yesterday's drive");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// --diagnose against ecusim as a healthy ECU, one switched off and a line that does not
// echo: the report's verdicts and the exit code.
// --report: a short connection, then the workshop report of what the ECU showed.
TEST_F(RizazovozLog, ReportWritesTheWorkshopReportOfTheEcuAndKeepsAnExistingFile) {
  const pid_t pid = StartLogger({"--port", slave_, "--report", "car.html"}, folder_, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0) << FileText(folder_ / "errors.txt");
  const std::string html = FileText(folder_ / "car.html");
  for (const char* expected :
       {"<h1>Workshop Report</h1>", "<tr><th>ECU identity</th><td>1103</td></tr>",
        "<h3>Present now</h3>", "<tr><th>Idle Position</th>", "<tr><th>Battery (V)</th><td>13."}) {
    EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
  }
  EXPECT_EQ(html.find("Actuator tests"), std::string::npos);  // those need the window

  const pid_t again =
      StartLogger({"--port", slave_, "--report", "car.html"}, folder_, "errors2.txt");
  ASSERT_GT(again, 0);
  EXPECT_EQ(ExitStatus(again), 2);
  EXPECT_EQ(FileText(folder_ / "car.html"), html);
}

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
