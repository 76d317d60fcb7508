// Log files read back: every form the logger writes, and the damaged and foreign files a user
// may pick, each read or refused with its reason and its skipped lines counted.
#include "logview/log_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "livedata/live_values.h"
#include "logger/log_lines.h"
#include "logger/parameter_table.h"

namespace rizazovoz {
namespace {

constexpr std::string_view kHeader =
    "Ostrand log file\r\nTime,13/12/26 09:00:00\r\nElapsed Time (ms),RPM,Batt Volts*10\r\n";

// Writes three rows through the logger's own functions in each cell convention and expects them
// read back unchanged, with each column's decimals taken from how its cells were written.
TEST(LogReader, ReadsTheLoggersOwnRowsInBothConventions) {
  const std::vector<std::string> names{"RPM", "Batt Volts*10", "O2 Sensor B1", "STFT B1", "MPG"};
  const std::vector<Channel> channels(names.begin(), names.end());
  for (const CellConvention convention : {kDecimalPoint, kDecimalComma}) {
    SCOPED_TRACE(convention.cellSeparator);
    // LogHeaderText and AppendLogRow build the text as the logger writes it, so the reader is
    // checked against that writer rather than against hand-made text.
    std::string text = LogHeaderText("13/12/26 09:00:00", names, convention);
    LiveValues values;
    for (int row = 1; row <= 3; ++row) {
      values.engineSpeed = 800 + row;
      values.batteryVolts = 13.8f;
      values.o2Volts[0] = 0.452f;
      // Row 3 gives -2.21 * 3 = -6.63, which is checked below along with its two decimals.
      values.stft[0] = -2.21f * row;
      // Row 2 logs NaN for MPG; the reader must keep the row and hold NaN in that cell.
      values.mpg = row == 2 ? std::nanf("") : 31.5f;
      AppendLogRow(text, 400 * row, channels, values, convention);
    }
    const LogRead read = ParseLogText(text);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.SkippedText(), "");
    const LogTable& t = read.table;
    EXPECT_EQ(t.dateTimeText, "13/12/26 09:00:00");
    EXPECT_EQ(t.cellSeparator, convention.cellSeparator);
    ASSERT_EQ(t.columns.size(), 5u);
    EXPECT_EQ(t.columns[1].name, "Batt Volts*10");
    EXPECT_EQ(t.elapsedMs, (std::vector<std::int64_t>{400, 800, 1200}));
    EXPECT_EQ(t.columns[0].values, (std::vector<float>{801, 802, 803}));
    // The channel is named "Batt Volts*10" and 13.8 reads back as 138, so the cell keeps the
    // scaled value the logger wrote.
    EXPECT_FLOAT_EQ(t.columns[1].values[0], 138.0f);
    EXPECT_FLOAT_EQ(t.columns[2].values[2], 0.452f);
    EXPECT_FLOAT_EQ(t.columns[3].values[2], -6.63f);
    EXPECT_TRUE(std::isnan(t.columns[4].values[1]));
    // Decimals follow the written cells: 0 for whole RPM, 3 for 0.452 and 2 for STFT.
    EXPECT_EQ(t.columns[0].decimals, 0);
    EXPECT_EQ(t.columns[2].decimals, 3);
    EXPECT_EQ(t.columns[3].decimals, 2);
  }
}

// One file's text and what reading it must give; the error and the skipped text are compared as
// whole strings.
struct FileCase {
  const char* what;
  std::string text;
  const char* error;                // "" when the file reads
  std::vector<std::int64_t> times;  // the rows kept
  const char* skipped;              // SkippedText
};

// Refused files keep no rows. A lone overlong line is counted as text in a number's place, not as
// too few cells, and an overlong second header line gets the general header message rather than
// the "Time," one.
TEST(LogReader, GoodAndBadFiles) {
  const std::string h(kHeader);
  const FileCase cases[] = {
      {"plain", h + "400,850,13.8\r\n800,900,14\r\n", "", {400, 800}, ""},
      {"LF line ends",
       "Ostrand log file\nTime,x\nElapsed Time (ms),RPM,V\n400,850,13.8\n",
       "",
       {400},
       ""},
      {"byte order mark", "\xEF\xBB\xBF" + h + "400,1,2\r\n", "", {400}, ""},
      {"header only", h, "", {}, ""},
      {"old scientific cells", h + "400,1E3,1.4E2\r\n", "", {400}, ""},
      {"blank lines pass", h + "400,1,2\r\n\r\n800,1,2\r\n", "", {400, 800}, ""},
      {"torn last line",
       h + "400,850,13.8\r\n800,90",
       "",
       {400},
       "1 line skipped (first: line 5): 1 cut short at the end of the file"},
      {"torn, though its cells look whole",
       h + "400,850,13.8\r\n800,900,1",
       "",
       {400},
       "1 line skipped (first: line 5): 1 cut short at the end of the file"},
      {"fewer and more cells",
       h + "400,1\r\n800,1,2,3\r\n1200,1,2\r\n,\r\n",
       "",
       {1200},
       "3 lines skipped (first: line 4): 3 with too few or too many cells"},
      {"text for a number",
       h + "400,1,x\r\n800,abc,2\r\nRPM,1,2\r\n1200,1,2\r\n400,1 ,2\r\n"
           "26666666666666611,1,2\r\n",
       "",
       {1200},
       "5 lines skipped (first: line 4): 5 with text where a number belongs"},
      {"back in time",
       h + "800,1,2\r\n400,1,2\r\n800,3,4\r\n",
       "",
       {800, 800},
       "1 line skipped (first: line 5): 1 with a time before the previous row's"},
      {"decimal comma file",
       "Ostrand log file\r\nTime;d\r\nElapsed Time (ms);A;B\r\n400;1,5;2\r\n"
       "800;1.5;2\r\n",
       "",
       {400},
       "1 line skipped (first: line 5): 1 with text where a number belongs"},
      {"empty", "", "it is empty", {}, ""},
      {"only a byte order mark", "\xEF\xBB\xBF", "it is empty", {}, ""},
      {"cut in the header",
       "Ostrand log file\r\nTime,x\r\n",
       "it ends inside its three header lines",
       {},
       ""},
      {"another CSV", "a,b,c\r\n1,2,3\r\n", "its first line is not \"Ostrand log file\"", {}, ""},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\n\0\0",
                   14),
       "it holds binary data, not the text of a log file",
       {},
       ""},
      {"no time line",
       "Ostrand log file\r\nDate,x\r\nElapsed Time (ms),A\r\n",
       "its second line is not \"Time,\" and the date",
       {},
       ""},
      {"no channel line",
       "Ostrand log file\r\nTime,x\r\nRPM,MAP\r\n",
       "its third line is not \"Elapsed Time (ms)\" and the channels",
       {},
       ""},
      {"a line too long to be a row",
       h + "400,1,2\r\n" + std::string(100000, '7') + "\r\n",
       "",
       {400},
       "1 line skipped (first: line 5): 1 with text where a number belongs"},
      {"a header line too long",
       "Ostrand log file\r\n" + std::string(100000, 'x') + "\r\n",
       "its header is not that of a log file",
       {},
       ""},
  };
  // Each case, refused ones included, must leave every column with exactly as many values as there
  // are times.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LogRead read = ParseLogText(c.text);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.table.elapsedMs, c.times);
    EXPECT_EQ(read.SkippedText(), c.skipped);
    for (const LogColumn& column : read.table.columns) {
      EXPECT_EQ(column.values.size(), read.table.rows());
    }
  }
}

// The text ends in a torn row and holds one row with text for a number. Feeding it in pieces of 1
// to 7 bytes splits the byte order mark, the CRLF pairs and the cells at every offset, and each
// split must match ParseLogText over the whole text.
TEST(LogReader, PiecesOfAnySizeReadAsTheWhole) {
  const std::string text = "\xEF\xBB\xBF" + std::string(kHeader) +
                           "400,850,13.8\r\n800,900,14.1\r\n1200,x,1\r\n1600,950,14.2\r\n2000,9";
  const LogRead whole = ParseLogText(text);
  for (std::size_t piece = 1; piece <= 7; ++piece) {
    SCOPED_TRACE(piece);
    LogParser parser;
    for (std::size_t at = 0; at < text.size(); at += piece) parser.Feed(text.substr(at, piece));
    // The torn "2000,9" must be counted here just as it is in the whole-text read.
    const LogRead read = parser.Finish();
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.table.elapsedMs, whole.table.elapsedMs);
    EXPECT_EQ(read.table.columns[1].values, whole.table.columns[1].values);
    EXPECT_EQ(read.SkippedText(), whole.SkippedText());
  }
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so each test writes into a
    // folder of its own, made here and removed with all its contents by TearDown.
    folder_ = std::filesystem::temp_directory_path() /
              ("logview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder_ / name;
    // Binary mode writes the CRLF ends byte for byte, with no newline translation on any platform.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::filesystem::path folder_;
};

// Two hundred thousand rows must draw at least three progress reports; the reports must never go
// back and must end at exactly 1.0.
TEST_F(LogFileTest, ReadsAFileWithProgressToTheEnd) {
  std::string text(kHeader);
  for (int row = 1; row <= 200000; ++row) {
    text += std::to_string(row * 40) + "," + std::to_string(row % 7000) + ",13.8\r\n";
  }
  std::vector<double> progress;
  const LogRead read =
      ReadLogFile(Write("big.csv", text), nullptr, [&](double done) { progress.push_back(done); });
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.table.rows(), 200000u);
  // The last row holds 200000 % 7000 = 4000.
  EXPECT_EQ(read.table.columns[0].values.back(), 200000 % 7000);
  ASSERT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0);
  // The table must take less memory than twice the file's text.
  EXPECT_LT(read.table.MemoryBytes(), 2 * text.size());
}

// The markers file beside a log gives its markers, in time order; a log without one has none.
TEST_F(LogFileTest, ReadsTheMarkersBesideALog) {
  const std::filesystem::path log = Write("drive.csv", std::string(kHeader) + "400,1,2\r\n");
  // Before the markers file exists, the log reads with no markers.
  EXPECT_TRUE(ReadLogFile(log).table.markers.empty());
  // The markers file lists 900 before 400, gives one quoted note and one empty one, and ends in a
  // torn line. The read must still succeed, with both markers sorted by time and the torn line
  // dropped.
  Write("drive.csv.markers", "Elapsed Time (ms),Note\r\n900,\"late\"\r\n400,\r\ntorn");
  const LogRead read = ReadLogFile(log);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.table.markers, (std::vector<Marker>{{400, ""}, {900, "late"}}));
  // Both lookups take seconds and look strictly past the given time: from 0.4 the next marker is
  // 0.9, and from 0.9 there is none.
  EXPECT_EQ(read.table.MarkerAfter(0.4), 0.9);
  EXPECT_EQ(read.table.MarkerAfter(0.9), std::nullopt);
  EXPECT_EQ(read.table.MarkerBefore(0.9), 0.4);
  EXPECT_EQ(read.table.MarkerBefore(0.4), std::nullopt);
}

TEST_F(LogFileTest, RefusesWhatCannotBeRead) {
  // The flag is set before the read starts, so the read reports "Cancelled".
  const std::atomic<bool> cancelled{true};
  const std::filesystem::path good = Write("good.csv", std::string(kHeader) + "400,1,2\r\n");
  EXPECT_EQ(ReadLogFile(good, &cancelled).error, "Cancelled");
  // With 20 as the fourth argument, the read refuses the file with a message naming the MB the
  // viewer opens.
  EXPECT_NE(ReadLogFile(good, nullptr, {}, 20).error.find("MB the viewer opens"),
            std::string::npos);
  // rfind at position 0 checks only the prefix and leaves the reason after the colon unchecked.
  EXPECT_EQ(ReadLogFile(folder_ / "none.csv")
                .error.rfind("Cannot open " + (folder_ / "none.csv").string() + ": ", 0),
            0u);
  EXPECT_EQ(ReadLogFile(folder_).error, "Cannot open " + folder_.string() + ": it is a folder");
  // Errors from a file carry the "Cannot open" prefix and the path, unlike ParseLogText's bare "it
  // is empty".
  EXPECT_EQ(ReadLogFile(Write("empty.csv", "")).error,
            "Cannot open " + (folder_ / "empty.csv").string() + ": it is empty");
}

}  // namespace
}  // namespace rizazovoz
