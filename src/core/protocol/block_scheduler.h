#pragma once
// The order of read blocks at the fastest sampling: the blocks that hold what the user is
// watching are asked for more often than the rest, and every other block still comes round
// at least once a second at the exchange rate the line achieves.
//
// Blocks are numbered from the ECU's base address on, eight addresses each, as the read
// cycle walks them. With k watched and u other blocks, and R exchanges a second, the other
// blocks get the share max(1 / (k + 1), u / R) of the requests, taken in turn, and the
// watched ones the rest, also in turn: at a prompt line the pattern is every watched block,
// then one other block. A line too slow to read every block once a second, no watched
// block, or nothing but watched blocks: the plain cycle over all blocks.
//   BlockScheduler s;  s.SetLayout(6);  s.SetWatched(0b001001);
//   s.Next(70) ... -> 0 3 1 0 3 2 0 3 4 0 3 5 0 3 1 ...
#include <cstdint>

namespace rizazovoz {

class BlockScheduler {
 public:
  static constexpr int kMaxBlocks = 64;

  // The number of blocks in the ECU's read range (1 to kMaxBlocks). Starts the order afresh.
  void SetLayout(int blocks);
  // Bit b: block b holds a watched value. Bits beyond the layout are ignored. The order
  // starts afresh only when the set changes.
  void SetWatched(std::uint64_t watchedBlocks);
  // The block to ask for next, at `exchangesPerSecond` achieved so far.
  int Next(double exchangesPerSecond);

  int blocks() const { return blocks_; }
  std::uint64_t watched() const { return watched_; }

 private:
  // The next block of `set` after `cursor`, round the layout.
  int NextOf(std::uint64_t set, int& cursor) const;
  std::uint64_t AllBlocks() const;

  int blocks_ = 1;
  std::uint64_t watched_ = 0;
  int watchedCursor_ = -1;
  int otherCursor_ = -1;
  int plainCursor_ = -1;
  std::int64_t credit_ = 0;  // the other blocks' share accrued, in units of 1 / creditUnit_
  std::int64_t creditUnit_ = 1;
};

}  // namespace rizazovoz
