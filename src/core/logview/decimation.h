#pragma once
// What a graph draws in each pixel column of a view: the extremes of the column's rows (so
// that no blip falls between pixels at any zoom), and its first and last value (to join it to
// its neighbours). Each column costs a binary search and a pyramid query, whatever the zoom.
#include <cstddef>
#include <vector>

#include "logview/log_table.h"

namespace rizazovoz {

struct PixelColumn {
  std::size_t rows = 0;  // rows whose times fall in the column; the rest means nothing without
  MinMax extremes = MinMax::Empty();
  float first = 0;
  float last = 0;
};

// Column p of `pixels` covers the times [from + p w, from + (p + 1) w), w = (to - from) / pixels.
std::vector<PixelColumn> Decimate(const LogTable& table, std::size_t column, double from, double to,
                                  int pixels);

}  // namespace rizazovoz
