#include "protocol/block_scheduler.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace rizazovoz {

void BlockScheduler::SetLayout(int blocks) {
  blocks_ = std::clamp(blocks, 1, kMaxBlocks);
  watched_ &= AllBlocks();
  watchedCursor_ = otherCursor_ = plainCursor_ = -1;
  credit_ = 0;
  creditUnit_ = 1;
}

void BlockScheduler::SetWatched(std::uint64_t watchedBlocks) {
  watchedBlocks &= AllBlocks();
  if (watchedBlocks == watched_) return;
  watched_ = watchedBlocks;
  watchedCursor_ = otherCursor_ = -1;
  credit_ = 0;
  creditUnit_ = 1;
}

std::uint64_t BlockScheduler::AllBlocks() const {
  return blocks_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << blocks_) - 1;
}

int BlockScheduler::NextOf(std::uint64_t set, int& cursor) const {
  for (int step = 1; step <= blocks_; ++step) {
    const int block = (cursor + step) % blocks_;
    if ((set >> block) & 1U) {
      cursor = block;
      return block;
    }
  }
  return 0;  // not reached: the set is never empty here
}

int BlockScheduler::Next(double exchangesPerSecond) {
  const std::uint64_t others = AllBlocks() & ~watched_;
  const int k = std::popcount(watched_);
  const int u = std::popcount(others);
  // Whole exchanges a second; a rate not yet known counts as the slowest.
  const std::int64_t rate =
      std::isfinite(exchangesPerSecond) ? static_cast<std::int64_t>(exchangesPerSecond) : 0;
  if (k == 0 || u == 0 || rate < blocks_) return NextOf(AllBlocks(), plainCursor_);
  // The others' share num / den: one turn in k + 1, or more when the line is too slow for
  // that to bring each of them round within a second.
  std::int64_t num = 1;
  std::int64_t den = k + 1;
  if (static_cast<std::int64_t>(u) * den > rate) {
    num = u;
    den = rate;
  }
  // The share changes with the rate: what has accrued keeps its worth in the new units.
  if (den != creditUnit_) {
    credit_ = std::min(credit_ * den / creditUnit_, den - 1);
    creditUnit_ = den;
  }
  credit_ += num;
  if (credit_ >= den) {
    credit_ -= den;
    return NextOf(others, otherCursor_);
  }
  return NextOf(watched_, watchedCursor_);
}

}  // namespace rizazovoz
