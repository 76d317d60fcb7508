/*
 * Splits [from, to) into equal time slices, one per pixel. Each slice's rows run between the row
 * positions looked up at its two boundaries, and the slice is filled from the column's pyramid and
 * its two end rows.
 */
#include "logview/decimation.h"

namespace rizazovoz {

std::vector<PixelColumn> Decimate(const LogTable& table, std::size_t column, double from, double to,
                                  int pixels) {
  std::vector<PixelColumn> drawn(pixels > 0 ? static_cast<std::size_t>(pixels) : 0);
  if (column >= table.columns.size() || drawn.empty() || !(to > from)) return drawn;
  const LogColumn& values = table.columns[column];
  const double width = (to - from) / pixels;
  std::size_t next = table.RowsBetween(from, from).first;
  for (int p = 0; p < pixels; ++p) {
    const std::size_t first = next;
    next = table.RowsBetween(from + (p + 1) * width, from + (p + 1) * width).first;
    // A slice holding no rows keeps rows at 0; this happens when pixels are narrower than the time
    // between rows.
    if (next <= first) continue;
    PixelColumn& pixel = drawn[static_cast<std::size_t>(p)];
    pixel.rows = next - first;
    pixel.extremes = values.pyramid.Query(values.values, first, next);
    pixel.first = values.values[first];
    pixel.last = values.values[next - 1];
  }
  return drawn;
}

}  // namespace rizazovoz
