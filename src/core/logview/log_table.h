#pragma once
// A log file held as columns: the elapsed time of every row and one column of values per
// channel, single precision (a cell holds at most the few digits the screen showed), so that
// a long recording takes less memory than its file.
//   const LogTable& t = read.table;
//   std::size_t row = t.NearestRow(12.5);          // the sample closest to 12.5 s
//   float rpm = t.columns[0].values[row];
//   RangeStats s = t.Stats(0, 10.0, 20.0);         // min, max, mean of RPM from 10 to 20 s
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logger/marker_file.h"
#include "logview/min_max_pyramid.h"

namespace rizazovoz {

struct LogColumn {
  std::string name;
  std::vector<float> values;  // one a row; NaN where the cell read "NAN"
  int decimals = 0;           // the most decimals a cell of the column had, to write it again
  MinMaxPyramid pyramid;      // built once the column is complete (LogTable::Finish)
};

struct LogTable {
  std::string dateTimeText;  // line 2 after "Time,": when the recording started
  char cellSeparator = ',';  // the file's convention: ',' with '.', ';' with ','
  char decimalSeparator = '.';
  std::vector<std::int64_t> elapsedMs;  // the first column, never decreasing
  std::vector<LogColumn> columns;
  // Moments marked while recording, on the rows' time line, in time order: from the markers
  // file beside a log, or inside a capture.
  std::vector<Marker> markers;

  std::size_t rows() const { return elapsedMs.size(); }
  double Seconds(std::size_t row) const { return static_cast<double>(elapsedMs[row]) / 1000.0; }
  // The first and last row's times; 0 and 0 without rows.
  double StartSeconds() const { return rows() ? Seconds(0) : 0.0; }
  double EndSeconds() const { return rows() ? Seconds(rows() - 1) : 0.0; }

  // The row whose time is closest to `seconds` (the earlier one on a tie); 0 without rows.
  std::size_t NearestRow(double seconds) const;
  // The rows whose times lie in [from, to): a half-open range of row indices. Times are
  // compared in whole milliseconds, so that 2.011 s takes the row at 2011 ms however the
  // seconds round.
  std::pair<std::size_t, std::size_t> RowsBetween(double from, double to) const;
  // The rows whose times lie in [from, to], both ends included.
  std::pair<std::size_t, std::size_t> RowsWithin(double from, double to) const;

  // The first marker's time after `seconds`, or the last one's before it; nothing when none is.
  std::optional<double> MarkerAfter(double seconds) const;
  std::optional<double> MarkerBefore(double seconds) const;

  // Builds every column's pyramid; the reader calls it once the rows are in.
  void Finish();
  // The bytes the table holds, for figures and the memory budget.
  std::size_t MemoryBytes() const;
};

struct RangeStats {
  std::size_t count = 0;  // rows in the range with a value (NaN not counted)
  float min = 0;
  float max = 0;
  double mean = 0;
};

// The statistics of one column over the rows whose times lie in [from, to].
RangeStats StatsOf(const LogTable& table, std::size_t column, double from, double to);

}  // namespace rizazovoz
