// The log viewer's reader under arbitrary files. The input is read whole and in pieces split
// where its first byte says.
//
// Checked: a refused file keeps nothing; a read one has a value of each column for every row
// and times that never go back; the pieces read as the whole; every line is a row or counted
// (skipped) or blank; a stretch of it written out reads back as the same rows, and the
// statistics of the whole lie within each column's extremes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "logview/decimation.h"
#include "logview/log_export.h"
#include "logview/log_reader.h"

namespace rizazovoz::fuzz {
namespace {

bool SameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameRows(const LogTable& a, const LogTable& b) {
  if (a.elapsedMs != b.elapsedMs || a.columns.size() != b.columns.size()) return false;
  for (std::size_t c = 0; c < a.columns.size(); ++c) {
    if (a.columns[c].name != b.columns[c].name) return false;
    if (!std::equal(a.columns[c].values.begin(), a.columns[c].values.end(),
                    b.columns[c].values.begin(), b.columns[c].values.end(), SameValue)) {
      return false;
    }
  }
  return true;
}

// Cells that Fixed writes back exactly: a few decimals and integer digits (a cell of 30
// decimals is read, but written with at most 18).
bool WritableExactly(const LogTable& table) {
  for (const LogColumn& column : table.columns) {
    if (column.decimals > 9) return false;
    for (const float value : column.values) {
      if (std::isfinite(value) && std::fabs(value) >= 1e9f) return false;
    }
  }
  return true;
}

void Check(std::string_view text, std::size_t piece) {
  const LogRead whole = ParseLogText(text);
  const LogTable& table = whole.table;
  if (!whole.error.empty()) {
    FUZZ_CHECK(table.rows() == 0 && table.columns.empty() && whole.skipped.total() == 0);
  }
  FUZZ_CHECK(std::is_sorted(table.elapsedMs.begin(), table.elapsedMs.end()));
  for (const LogColumn& column : table.columns) FUZZ_CHECK(column.values.size() == table.rows());
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  FUZZ_CHECK(table.rows() + whole.skipped.total() <= lines + 1);

  LogParser parser;
  for (std::size_t at = 0; at < text.size(); at += piece) parser.Feed(text.substr(at, piece));
  const LogRead pieces = parser.Finish();
  FUZZ_CHECK(pieces.error == whole.error);
  FUZZ_CHECK(pieces.SkippedText() == whole.SkippedText());
  FUZZ_CHECK(SameRows(pieces.table, table));
  if (!whole.error.empty() || table.rows() == 0) return;

  if (WritableExactly(table)) {
    const LogRead again =
        ParseLogText(LogRangeText(table, table.StartSeconds(), table.EndSeconds()));
    FUZZ_CHECK(again.error.empty() && again.skipped.total() == 0);
    FUZZ_CHECK(SameRows(again.table, table));
  }
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const RangeStats stats = StatsOf(table, c, table.StartSeconds(), table.EndSeconds());
    const std::vector<PixelColumn> drawn =
        Decimate(table, c, table.StartSeconds(), table.EndSeconds() + 1, 7);
    std::size_t rows = 0;
    for (const PixelColumn& pixel : drawn) {
      rows += pixel.rows;
      if (stats.count > 0 && !pixel.extremes.empty()) {
        FUZZ_CHECK(pixel.extremes.min >= stats.min && pixel.extremes.max <= stats.max);
      }
    }
    FUZZ_CHECK(rows == table.rows());
  }
}

}  // namespace
}  // namespace rizazovoz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    rizazovoz::fuzz::Check({}, 1);
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  rizazovoz::fuzz::Check(text, 1 + data[0] % 16);
  return 0;
}
