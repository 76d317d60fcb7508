#include "protocol/block_scheduler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace rizazovoz {
namespace {

// The next `count` blocks as digits, e.g. "031".
std::string Order(BlockScheduler& s, int count, double rate) {
  std::string order;
  for (int i = 0; i < count; ++i) order += static_cast<char>('0' + s.Next(rate));
  return order;
}

TEST(BlockSchedulerTest, OrdersForALayoutAndAWatchedSet) {
  struct Case {
    int blocks;
    std::uint64_t watched;
    double rate;
    std::string order;
  };
  const std::vector<Case> cases = {
      // A prompt line: every watched block, then one other, the others in turn.
      {6, 0b001001, 70, "031032034035031"},
      {6, 0b000010, 70, "101213141510"},
      // Nothing watched, or everything: the plain cycle.
      {6, 0, 70, "0123450"},
      {6, 0b111111, 70, "0123450"},
      // Too slow to bring every block round in a second: the plain cycle as well.
      {6, 0b000001, 5, "0123450"},
      // Slow: five others in 8 exchanges a second take 5 turns in 8.
      {6, 0b000001, 8, "01023045010"},
      // Watched bits beyond the layout are ignored.
      {3, 0b111000, 70, "0120"},
  };
  for (const Case& c : cases) {
    BlockScheduler s;
    s.SetLayout(c.blocks);
    s.SetWatched(c.watched);
    EXPECT_EQ(Order(s, static_cast<int>(c.order.size()), c.rate), c.order)
        << c.blocks << " blocks, watched " << c.watched << ", " << c.rate << "/s";
  }
}

// Whatever the rate, each unwatched block comes round within one second's worth of
// exchanges, and watched blocks come at least as often as any other.
TEST(BlockSchedulerTest, EveryOtherBlockComesRoundWithinASecond) {
  for (const double rate : {6.0, 7.0, 10.0, 13.0, 20.0, 35.0, 70.0, 140.0}) {
    for (const std::uint64_t watched : {0b1ULL, 0b100001ULL, 0b011100ULL}) {
      BlockScheduler s;
      s.SetLayout(6);
      s.SetWatched(watched);
      const int window = static_cast<int>(rate);
      std::vector<int> picks;
      for (int i = 0; i < 20 * window; ++i) picks.push_back(s.Next(rate));
      std::vector<int> count(6, 0);
      for (const int block : picks) ++count[static_cast<std::size_t>(block)];
      for (int b = 0; b < 6; ++b) {
        if ((watched >> b) & 1U) continue;
        int last = -1;
        for (int i = 0; i < static_cast<int>(picks.size()); ++i) {
          if (picks[static_cast<std::size_t>(i)] != b) continue;
          EXPECT_LE(i - last, window) << "block " << b << " at " << rate << "/s";
          last = i;
        }
        for (int w = 0; w < 6; ++w) {
          if (((watched >> w) & 1U) == 0) continue;
          EXPECT_GE(count[static_cast<std::size_t>(w)], count[static_cast<std::size_t>(b)]);
        }
      }
    }
  }
}

TEST(BlockSchedulerTest, ChangingTheWatchedSetStartsTheOrderAfresh) {
  BlockScheduler s;
  s.SetLayout(4);
  s.SetWatched(0b0001);
  EXPECT_EQ(Order(s, 4, 50), "0102");
  s.SetWatched(0b0001);  // the same set: the order goes on
  EXPECT_EQ(Order(s, 2, 50), "03");
  s.SetWatched(0b0100);
  EXPECT_EQ(Order(s, 4, 50), "2021");
}

}  // namespace
}  // namespace rizazovoz
