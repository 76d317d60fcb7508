#pragma once
// The least and greatest value of any run of samples, found in logarithmic time, so that a
// graph draws each pixel column's extremes at any zoom without reading the samples between.
// Blocks of kBlock samples are summarised once; each level above halves the count. The
// summary takes about a quarter of the samples' own memory. NaN samples are passed over.
#include <cstddef>
#include <span>
#include <vector>

namespace rizazovoz {

struct MinMax {
  float min;
  float max;
  // Nothing seen yet: min above max.
  static MinMax Empty();
  bool empty() const { return min > max; }
  void Add(float value) {
    if (value < min) min = value;  // NaN compares false both ways and is passed over
    if (value > max) max = value;
  }
  void Add(MinMax other) {
    if (other.min < min) min = other.min;
    if (other.max > max) max = other.max;
  }
};

class MinMaxPyramid {
 public:
  static constexpr std::size_t kBlock = 16;

  MinMaxPyramid() = default;
  explicit MinMaxPyramid(std::span<const float> samples);

  // The extremes of samples[first, last) of the samples it was built from; Empty() for an
  // empty range or one of NaN only.
  MinMax Query(std::span<const float> samples, std::size_t first, std::size_t last) const;
  std::size_t MemoryBytes() const;

 private:
  std::vector<std::vector<MinMax>> levels_;  // levels_[0]: one entry per kBlock samples
};

}  // namespace rizazovoz
