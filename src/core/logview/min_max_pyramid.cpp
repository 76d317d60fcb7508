/*
 * Summarises samples in a pyramid: level 0 holds one MinMax per kBlock samples, with the last
 * block possibly partial, and each higher level merges pairs until a single entry is left. Query
 * adds the ragged ends sample by sample, then climbs the levels, taking an entry wherever a range
 * end is odd. Query must be given the same samples the pyramid was built from.
 */
#include "logview/min_max_pyramid.h"

#include <limits>

namespace rizazovoz {

MinMax MinMax::Empty() {
  return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
}

MinMaxPyramid::MinMaxPyramid(std::span<const float> samples) {
  // Rounds up: 40 samples give 3 blocks, the last holding 8 samples.
  std::vector<MinMax> blocks((samples.size() + kBlock - 1) / kBlock, MinMax::Empty());
  for (std::size_t i = 0; i < samples.size(); ++i) blocks[i / kBlock].Add(samples[i]);
  levels_.push_back(std::move(blocks));
  // 3 blocks give levels of 3, 2 and 1 entries; no samples leave a single empty level.
  while (levels_.back().size() > 1) {
    const std::vector<MinMax>& below = levels_.back();
    std::vector<MinMax> above((below.size() + 1) / 2, MinMax::Empty());
    for (std::size_t i = 0; i < below.size(); ++i) above[i / 2].Add(below[i]);
    levels_.push_back(std::move(above));
  }
}

MinMax MinMaxPyramid::Query(std::span<const float> samples, std::size_t first,
                            std::size_t last) const {
  MinMax result = MinMax::Empty();
  if (last > samples.size()) last = samples.size();
  // The ragged ends sample by sample, up to whole blocks.
  while (first < last && first % kBlock != 0) result.Add(samples[first++]);
  while (last > first && last % kBlock != 0) result.Add(samples[--last]);
  // Whole blocks: at each level an odd end takes its entry, the rest goes up a level.
  std::size_t low = first / kBlock;
  std::size_t high = last / kBlock;
  for (std::size_t level = 0; low < high && level < levels_.size(); ++level) {
    const std::vector<MinMax>& entries = levels_[level];
    // For first 5 and last 70: samples 5 to 15 and 64 to 69 are added one by one, then low 1 and
    // high 4 take block 1 at level 0 and the pair of blocks 2 and 3 at level 1.
    if (low % 2 != 0) result.Add(entries[low++]);
    if (high % 2 != 0) result.Add(entries[--high]);
    low /= 2;
    high /= 2;
  }
  return result;
}

std::size_t MinMaxPyramid::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const std::vector<MinMax>& level : levels_) bytes += level.capacity() * sizeof(MinMax);
  return bytes;
}

}  // namespace rizazovoz
