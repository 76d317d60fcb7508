#pragma once
// Reading a log file back: the logger window's kelvolog*.csv, rizazovoz-log's files in either
// convention (log_lines.h), recovered recordings. Three header lines ("Ostrand log file",
// "Time,<date and time>", "Elapsed Time (ms),<channel>,..."), then one row per sample; lines
// end in CR LF or LF; a byte order mark before the first line is passed over.
//
// A row that cannot be read is skipped and counted, never guessed at: too few or too many
// cells, text where a number belongs, a time earlier than the row before, and a last line
// without its line end (a recording cut off while it was written). A file that is not a log
// at all (empty, binary, another format, cut inside its header, too large) is refused with a
// reason. The markers file beside the log (logger/marker_file.h), if there is one, gives the
// table its markers; one that cannot be read leaves it without.
//   LogRead read = ReadLogFile(path, &cancel, [](double done) { show(done); });
//   if (!read.error.empty()) tell(read.error); else view(read.table), tell(read.SkippedText());
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logview/log_table.h"

namespace rizazovoz {

inline constexpr std::string_view kLogTitleLine = "Ostrand log file";
// Larger files are refused: their columns would not fit in the memory of the laptops the
// program runs on.
inline constexpr std::uint64_t kMaxLogFileBytes = std::uint64_t{4} << 30;

struct SkippedLines {
  std::size_t wrongCellCount = 0;  // fewer or more cells than the header names
  std::size_t notANumber = 0;      // a cell that is no number (or a time beyond thirty years),
                                   // or a line too long to be a row
  std::size_t backInTime = 0;      // an elapsed time before the previous row's
  std::size_t torn = 0;            // the last line, without its line end
  std::size_t firstLine = 0;       // the line number (from 1) of the first line skipped
  std::size_t total() const { return wrongCellCount + notANumber + backInTime + torn; }
};

struct LogRead {
  LogTable table;
  std::string error;  // why the file was refused; empty when it was read
  SkippedLines skipped;
  // "" when nothing was skipped, else e.g. "3 lines skipped (first: line 12): 2 with too few
  // or too many cells, 1 cut short at the end of the file".
  std::string SkippedText() const;
};

// Reads a file fed in pieces of any size, as they come from the disk.
class LogParser {
 public:
  // `expectedBytes`, the file's size when known, lets the columns take their room at once.
  explicit LogParser(std::uint64_t expectedBytes = 0) : expectedBytes_(expectedBytes) {}
  void Feed(std::string_view bytes);
  // The end of the file: what was read, or why nothing can be.
  LogRead Finish();
  // Refused already (not a log file): feeding more changes nothing.
  bool refused() const { return !read_.error.empty(); }

 private:
  void Line(std::string_view line);
  void Header(std::string_view line);
  void Row(std::string_view line);
  void Skip(std::size_t& count);
  void Reserve();

  static constexpr std::size_t kMaxLineBytes = 1 << 16;

  const std::uint64_t expectedBytes_;
  LogRead read_;
  std::string pending_;    // the start of a line whose end has not come yet
  bool overlong_ = false;  // the pending line passed kMaxLineBytes: skipped at its end
  std::size_t lineNumber_ = 0;
  std::uint64_t rowBytes_ = 0;  // bytes of the rows read, to guess the rows still to come
  bool reserved_ = false;
  std::vector<float> cells_;  // one row's values and their decimals, reused
  std::vector<int> decimals_;
};

// One value cell as the logger writes it ("12", "-0.452", "1.4E2", "INF", "NAN") with the
// file's decimal separator, and its count of decimals; false for anything else.
bool ParseLogCell(std::string_view cell, char decimalSeparator, float& value, int& decimals);

// The whole text at once.
LogRead ParseLogText(std::string_view text);

// Reads the file in pieces, telling `progress` (may be empty) the share done from 0 to 1 after
// each, and stops with the error "Cancelled" once `cancel` (may be null) is set.
LogRead ReadLogFile(const std::filesystem::path& file, const std::atomic<bool>* cancel = nullptr,
                    const std::function<void(double)>& progress = {},
                    std::uint64_t maxBytes = kMaxLogFileBytes);

}  // namespace rizazovoz
