/*
 * Parses the logger's CSV format from chunks of any size. Feed splits the input into lines,
 * joining pieces that cross chunks and marking lines that are too long. Line sends the first three
 * lines to Header, which checks the title, picks the separators and collects the channel names,
 * and the rest to Row. Row stores valid rows and counts skipped ones by reason. Finish deals with
 * an unended last line, refuses an incomplete header and gives back spare room. ReadLogFile feeds
 * a file in 1 MiB chunks, then adds its markers sorted by time.
 */
#include "logview/log_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "logger/marker_file.h"
#include "settings/whole_file.h"
#include "text/number_format.h"

namespace rizazovoz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kElapsedTitle = "Elapsed Time (ms)";
// Longer cells are refused as numbers; the same limit sizes ParseLogCell's buffer on the stack.
constexpr std::size_t kMaxCellBytes = 48;

}  // namespace

bool ParseLogCell(std::string_view cell, char decimalSeparator, float& value, int& decimals) {
  if (cell.empty() || cell.size() > kMaxCellBytes) return false;
  // from_chars reads '.' only; a '.' in a file of decimal commas is no number of that file.
  if (decimalSeparator != '.' && cell.find('.') != std::string_view::npos) return false;
  // The copy lets a decimal comma become '.' without touching the caller's text; the size check
  // above makes it fit.
  char text[kMaxCellBytes];
  std::copy(cell.begin(), cell.end(), text);
  const std::size_t point = cell.find(decimalSeparator);
  if (point != std::string_view::npos) text[point] = '.';
  // The whole cell must be used up: with ',' decimals, "1,2,3" becomes "1.2,3", parsing stops at
  // the second ',' and the cell fails.
  const auto [end, error] = std::from_chars(text, text + cell.size(), value);
  if (error != std::errc() || end != text + cell.size()) return false;
  // The decimals it takes to write the value again: the digits after the separator, less
  // the exponent ("12.25": 2, "1.4E2": 0, "1.4E-2": 3).
  const std::size_t exponent = std::min(cell.find_first_of("Ee"), cell.size());
  int places = point != std::string_view::npos && point < exponent
                   ? static_cast<int>(exponent - point - 1)
                   : 0;
  if (exponent < cell.size()) {
    const std::string_view power = cell.substr(exponent + 1);
    int shift = 0;
    // A leading '+' is stepped over because from_chars does not accept one for integers.
    const char* first = power.data() + (power.starts_with('+') ? 1 : 0);
    std::from_chars(first, power.data() + power.size(), shift);
    places -= shift;
  }
  // "1E-30" asks for 30 places and gets 18; "1.4E2" gives 1 - 2 = -1 and gets 0.
  decimals = std::clamp(places, 0, 18);
  return true;
}

namespace {

// Elapsed times up to some thirty years either way: seconds hold them to the millisecond.
constexpr std::int64_t kMaxElapsedMs = 1'000'000'000'000;

// Accepts only a signed integer that fills the whole cell and lies within kMaxElapsedMs either
// way.
bool ParseElapsed(std::string_view cell, std::int64_t& ms) {
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), ms);
  return error == std::errc() && end == cell.data() + cell.size() && !cell.empty() &&
         ms <= kMaxElapsedMs && ms >= -kMaxElapsedMs;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return formatInteger(static_cast<long long>(count)) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string LogRead::SkippedText() const {
  if (skipped.total() == 0) return {};
  std::string text = Plural(skipped.total(), "line", "lines") + " skipped (first: line " +
                     formatInteger(static_cast<long long>(skipped.firstLine)) + "):";
  // The lambda's own flag puts a space before the first part and a comma before each later one.
  auto part = [&text, first = true](std::size_t count, std::string_view what) mutable {
    if (count == 0) return;
    text += first ? " " : ", ";
    text += formatInteger(static_cast<long long>(count));
    text += ' ';
    text += what;
    first = false;
  };
  part(skipped.wrongCellCount, "with too few or too many cells");
  part(skipped.notANumber, "with text where a number belongs");
  part(skipped.backInTime, "with a time before the previous row's");
  part(skipped.torn, "cut short at the end of the file");
  return text;
}

void LogParser::Feed(std::string_view bytes) {
  while (!bytes.empty() && !refused()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      // Once a partial line is known to be too long, its further bytes are dropped rather than
      // kept, so memory stays near kMaxLineBytes.
      if (!overlong_) pending_.append(bytes);
      if (pending_.size() > kMaxLineBytes) {
        overlong_ = true;
        pending_.clear();
      }
      return;
    }
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    // Judged the same whether it came whole or in pieces.
    if (pending_.size() + line.size() > kMaxLineBytes) overlong_ = true;
    if (overlong_) {
      ++lineNumber_;
      // A header line that is too long refuses the file; a row that is too long is only skipped,
      // counted as text where a number belongs.
      if (lineNumber_ <= 3) {
        read_.error = "its header is not that of a log file";
      } else {
        Skip(read_.skipped.notANumber);
      }
    } else if (!pending_.empty()) {
      pending_.append(line);
      Line(pending_);
    } else {
      Line(line);
    }
    overlong_ = false;
    pending_.clear();
  }
}

void LogParser::Line(std::string_view line) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A UTF-8 byte order mark is passed over on the first line only.
  if (lineNumber_ == 1 && line.starts_with(kByteOrderMark)) {
    line.remove_prefix(kByteOrderMark.size());
  }
  if (lineNumber_ <= 3) {
    Header(line);
  } else if (!line.empty()) {
    // The +2 counts a CR LF line end, so Reserve works from close to the bytes each row takes in
    // the file.
    rowBytes_ += line.size() + 2;
    Row(line);
  }
}

void LogParser::Header(std::string_view line) {
  LogTable& table = read_.table;
  if (line.find('\0') != std::string_view::npos) {
    read_.error = "it holds binary data, not the text of a log file";
  } else if (lineNumber_ == 1) {
    if (line != kLogTitleLine) {
      read_.error = "its first line is not \"" + std::string(kLogTitleLine) + "\"";
    }
  } else if (lineNumber_ == 2) {
    // The line must begin "Time," or "Time;"; the fifth character then fixes the cell separator,
    // and the rest is the date text.
    if (line.size() < 5 || !line.starts_with("Time") || (line[4] != ',' && line[4] != ';')) {
      read_.error = "its second line is not \"Time,\" and the date";
      return;
    }
    // ';' between cells goes with ',' in numbers (log_lines.h).
    table.cellSeparator = line[4];
    table.decimalSeparator = line[4] == ';' ? ',' : '.';
    table.dateTimeText = line.substr(5);
  } else {
    if (!line.starts_with(kElapsedTitle)) {
      read_.error = "its third line is not \"" + std::string(kElapsedTitle) + "\" and the channels";
      return;
    }
    // Expects a separator before each name: with ',', the text ",RPM,CTS" gives the columns RPM
    // and CTS, and two separators in a row give a column with an empty name.
    std::string_view names = line.substr(kElapsedTitle.size());
    while (!names.empty()) {
      if (names.front() != table.cellSeparator) {
        read_.error = "its third line does not separate the channels by \"" +
                      std::string(1, table.cellSeparator) + "\"";
        return;
      }
      names.remove_prefix(1);
      const std::size_t end = std::min(names.find(table.cellSeparator), names.size());
      table.columns.push_back(LogColumn{std::string(names.substr(0, end)), {}, 0, {}});
      names.remove_prefix(end);
    }
    // These hold one row's values and decimals until every cell has been checked, so a row that
    // fails leaves the table unchanged.
    cells_.resize(table.columns.size());
    decimals_.resize(table.columns.size());
  }
}

void LogParser::Row(std::string_view line) {
  LogTable& table = read_.table;
  const char separator = table.cellSeparator;
  std::size_t end = std::min(line.find(separator), line.size());
  std::int64_t ms = 0;
  if (!ParseElapsed(line.substr(0, end), ms)) {
    // A row of the wrong shape is told as such, even when its first cell is no number.
    const auto cells = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator));
    Skip(cells == table.columns.size() ? read_.skipped.notANumber : read_.skipped.wrongCellCount);
    return;
  }
  bool number = true;
  std::size_t column = 0;
  while (end < line.size()) {
    line.remove_prefix(end + 1);
    end = std::min(line.find(separator), line.size());
    if (column == table.columns.size()) return Skip(read_.skipped.wrongCellCount);
    int places = 0;
    // After the first bad cell, later cells are only counted and not parsed, so a row with both
    // faults is reported for its cell count.
    if (number &&
        !ParseLogCell(line.substr(0, end), table.decimalSeparator, cells_[column], places)) {
      number = false;
    }
    if (number) decimals_[column] = places;
    ++column;
  }
  if (column != table.columns.size()) return Skip(read_.skipped.wrongCellCount);
  if (!number) return Skip(read_.skipped.notANumber);
  // Equal times are accepted; only a step backwards is skipped, which keeps elapsedMs in
  // non-decreasing order.
  if (!table.elapsedMs.empty() && ms < table.elapsedMs.back()) {
    return Skip(read_.skipped.backInTime);
  }
  // The room is set aside once, after 256 stored rows have given a sample of row sizes.
  if (!reserved_ && table.elapsedMs.size() == 256) Reserve();
  table.elapsedMs.push_back(ms);
  for (std::size_t c = 0; c < column; ++c) {
    table.columns[c].values.push_back(cells_[c]);
    table.columns[c].decimals = std::max(table.columns[c].decimals, decimals_[c]);
  }
}

void LogParser::Skip(std::size_t& count) {
  ++count;
  // firstLine keeps the earliest skipped line, whatever the reason it was skipped.
  if (read_.skipped.firstLine == 0) read_.skipped.firstLine = lineNumber_;
}

// With the first rows' length known, the columns take room for the whole file at once, so
// that they never grow by copying (which would hold half as much again while it lasts).
void LogParser::Reserve() {
  reserved_ = true;
  // Without a known size or measured rows there is nothing to estimate from, and the vectors grow
  // as usual.
  if (expectedBytes_ == 0 || rowBytes_ == 0) return;
  const std::uint64_t perRow = std::max<std::uint64_t>(1, rowBytes_ / 256);
  // The estimate is the file size over the mean row length, plus 5% and 256 rows. A
  // 100,000,000-byte file with 400-byte rows gives perRow 400 and rows 250,000 × 21 / 20 + 256 =
  // 262,756.
  const auto rows = static_cast<std::size_t>(expectedBytes_ / perRow * 21 / 20 + 256);
  read_.table.elapsedMs.reserve(rows);
  for (LogColumn& column : read_.table.columns) column.values.reserve(rows);
}

LogRead LogParser::Finish() {
  if (!refused() && (!pending_.empty() || overlong_)) {
    // A last line without its line end: a header line is taken as it is, a row may be cut.
    if (lineNumber_ < 3 && !overlong_ && pending_ != kByteOrderMark) {
      Line(pending_);
    } else if (lineNumber_ >= 3) {
      ++lineNumber_;
      Skip(read_.skipped.torn);
    }
  }
  if (!refused() && lineNumber_ == 0) read_.error = "it is empty";
  if (!refused() && lineNumber_ < 3) read_.error = "it ends inside its three header lines";
  if (refused()) {
    LogRead refusal;
    refusal.error = std::move(read_.error);
    return refusal;
  }
  LogTable& table = read_.table;
  // Room left over beyond an eighth of the rows, as an estimate that ran high leaves it, is given
  // back.
  if (table.elapsedMs.capacity() > table.elapsedMs.size() + table.elapsedMs.size() / 8) {
    table.elapsedMs.shrink_to_fit();
    for (LogColumn& column : table.columns) column.values.shrink_to_fit();
  }
  table.Finish();
  return std::move(read_);
}

LogRead ParseLogText(std::string_view text) {
  LogParser parser(text.size());
  parser.Feed(text);
  return parser.Finish();
}

LogRead ReadLogFile(const std::filesystem::path& file, const std::atomic<bool>* cancel,
                    const std::function<void(double)>& progress, std::uint64_t maxBytes) {
  const std::string name = file.string();
  const auto refuse = [&name](const std::string& reason) {
    LogRead read;
    read.error = "Cannot open " + name + ": " + reason;
    return read;
  };
  std::error_code error;
  // is_directory with an error code returns false for a missing path, so file_size below reports
  // that error.
  if (std::filesystem::is_directory(file, error)) return refuse("it is a folder");
  const std::uint64_t size = std::filesystem::file_size(file, error);
  if (error) return refuse(error.message());
  if (size > maxBytes) {
    // The shift by 20 shows sizes in whole MiB, rounded down.
    return refuse("it is " + formatInteger(static_cast<long long>(size >> 20)) +
                  " MB, more than the " + formatInteger(static_cast<long long>(maxBytes >> 20)) +
                  " MB the viewer opens");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(std::strerror(errno));
  LogParser parser(size);
  // Reading in 1 MiB chunks keeps the buffer's memory fixed and checks cancel and progress between
  // chunks.
  std::vector<char> buffer(std::size_t{1} << 20);
  std::uint64_t done = 0;
  while (in && !parser.refused()) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      LogRead cancelled;
      cancelled.error = "Cancelled";
      return cancelled;
    }
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    if (count == 0) break;
    parser.Feed(std::string_view(buffer.data(), count));
    done += count;
    if (progress) {
      progress(size ? std::min(1.0, static_cast<double>(done) / static_cast<double>(size)) : 1.0);
    }
  }
  // bad() marks a read error; reaching the end of the file sets only eof and fail.
  if (in.bad()) return refuse("the file could not be read to its end");
  LogRead read = parser.Finish();
  // Parser errors get the same "Cannot open NAME: " start as the checks above.
  if (!read.error.empty()) read.error = "Cannot open " + name + ": " + read.error;
  std::string markers;
  // Markers come from the path MarkerFilePath gives for this log, and only for a log that opened.
  if (read.error.empty() && !readWholeFile(MarkerFilePath(file), markers)) {
    read.table.markers = ReadMarkers(markers).markers;
    // The stable sort orders markers by time and keeps markers with the same time in file order.
    std::stable_sort(read.table.markers.begin(), read.table.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.elapsedMs < b.elapsedMs; });
  }
  return read;
}

}  // namespace rizazovoz
