/*
 * Answers time questions about a LogTable by binary search over elapsedMs, which must never
 * decrease: which row is nearest a moment, which rows fall in a span, and which marker comes
 * before or after. It also builds each column's pyramid once the rows are in, counts the table's
 * memory and computes range statistics. Span lookups turn seconds into whole milliseconds with a
 * small tolerance before searching, so rounding error in the seconds cannot shift a boundary row.
 * StatsOf takes its rows from RowsWithin.
 */
#include "logview/log_table.h"

#include <algorithm>
#include <cmath>

namespace rizazovoz {
namespace {

constexpr double kRounding = 1e-6;  // of a millisecond: seconds never hold a time exactly

std::int64_t ClampedMillis(double ms) {
  // Written as a negated comparison so that NaN also lands here; clamping keeps the cast defined
  // for times beyond the int64 range.
  if (!(ms > -9e18)) return INT64_MIN;
  if (ms > 9e18) return INT64_MAX;
  return static_cast<std::int64_t>(ms);
}

// The first whole millisecond at or after `seconds`, and the last at or before: 2.011 s is
// 2011 ms whether the seconds came out a little above it or a little below.
std::int64_t MillisFrom(double seconds) {
  // If 2.011 * 1000 comes out as 2010.9999999999998, subtracting 1e-6 and taking the ceiling still
  // gives 2011; a result slightly above 2011 gives 2011 too.
  return ClampedMillis(std::ceil(seconds * 1000.0 - kRounding));
}
std::int64_t MillisUpTo(double seconds) {
  // floor(2010.9999999999998 + 1e-6) is 2011, so the row at 2011 ms stays inside the span.
  return ClampedMillis(std::floor(seconds * 1000.0 + kRounding));
}

}  // namespace

std::size_t LogTable::NearestRow(double seconds) const {
  if (rows() == 0) return 0;
  const double ms = seconds * 1000.0;
  // Compares the stored milliseconds with the unrounded ms directly, finding the first row at or
  // after the moment.
  const auto after = std::lower_bound(elapsedMs.begin(), elapsedMs.end(), ms,
                                      [](std::int64_t t, double v) { return t < v; });
  if (after == elapsedMs.begin()) return 0;
  if (after == elapsedMs.end()) return rows() - 1;
  const auto before = after - 1;
  const std::size_t row = static_cast<std::size_t>(after - elapsedMs.begin());
  // Rows at 100 and 200 ms with the moment at 150 ms: 50 <= 50, so the earlier row is chosen.
  return (ms - static_cast<double>(*before) <= static_cast<double>(*after) - ms) ? row - 1 : row;
}

std::pair<std::size_t, std::size_t> LogTable::RowsBetween(double from, double to) const {
  const auto first = std::lower_bound(elapsedMs.begin(), elapsedMs.end(), MillisFrom(from));
  // Searching from `first` keeps last >= first even when `to` is before `from`; with rows at 0, 10
  // and 20 ms, from 0.01 and to 0.02 give [1, 2), leaving out the row at `to`.
  const auto last = std::lower_bound(first, elapsedMs.end(), MillisFrom(to));
  return {static_cast<std::size_t>(first - elapsedMs.begin()),
          static_cast<std::size_t>(last - elapsedMs.begin())};
}

std::pair<std::size_t, std::size_t> LogTable::RowsWithin(double from, double to) const {
  const auto first = std::lower_bound(elapsedMs.begin(), elapsedMs.end(), MillisFrom(from));
  // upper_bound keeps rows at exactly `to`: the same rows and span give [1, 3).
  const auto last = std::upper_bound(first, elapsedMs.end(), MillisUpTo(to));
  return {static_cast<std::size_t>(first - elapsedMs.begin()),
          static_cast<std::size_t>(last - elapsedMs.begin())};
}

void LogTable::Finish() {
  // Rebuilt from the values as they are now, so rows added later are not covered until Finish runs
  // again.
  for (LogColumn& column : columns) column.pyramid = MinMaxPyramid(column.values);
}

std::size_t LogTable::MemoryBytes() const {
  // Capacity, not size, so reserved but unused room is counted.
  std::size_t bytes = elapsedMs.capacity() * sizeof(std::int64_t);
  for (const LogColumn& column : columns) {
    bytes += column.values.capacity() * sizeof(float) + column.pyramid.MemoryBytes();
  }
  return bytes;
}

RangeStats StatsOf(const LogTable& table, std::size_t column, double from, double to) {
  RangeStats stats;
  // The negated test also rejects NaN bounds; an unknown column or a reversed span gives count 0
  // with zero min, max and mean.
  if (column >= table.columns.size() || !(from <= to)) return stats;
  const std::vector<float>& values = table.columns[column].values;
  const auto [first, last] = table.RowsWithin(from, to);
  MinMax extremes = MinMax::Empty();
  double sum = 0;
  for (std::size_t row = first; row < last; ++row) {
    const float value = values[row];
    // NaN cells are left out of the extremes, the sum and the count alike.
    if (std::isnan(value)) continue;
    extremes.Add(value);
    sum += value;
    ++stats.count;
  }
  if (stats.count == 0) return stats;
  stats.min = extremes.min;
  stats.max = extremes.max;
  stats.mean = sum / static_cast<double>(stats.count);
  return stats;
}

namespace {
// A marker counts as at the cursor within half a millisecond, so that a cursor put on one by
// a jump moves on to the next.
constexpr double kSameMoment = 0.0005;
}  // namespace

std::optional<double> LogTable::MarkerAfter(double seconds) const {
  for (const Marker& marker : markers) {
    const double at = static_cast<double>(marker.elapsedMs) / 1000.0;
    // Markers are kept in time order, so the first one past the tolerance is the nearest after; a
    // cursor at 12.000 s on a marker at 12.000 s moves to the next marker.
    if (at > seconds + kSameMoment) return at;
  }
  return std::nullopt;
}

std::optional<double> LogTable::MarkerBefore(double seconds) const {
  // Walks from the end, so the first hit is the latest marker before the moment.
  for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
    const double at = static_cast<double>(marker->elapsedMs) / 1000.0;
    if (at < seconds - kSameMoment) return at;
  }
  return std::nullopt;
}

}  // namespace rizazovoz
