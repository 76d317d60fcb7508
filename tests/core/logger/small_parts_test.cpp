// The row store, the date and time of the header and the dashboard's recording mark.
#include <gtest/gtest.h>

#include "logger/date_time_text.h"
#include "logger/recording_mark.h"
#include "logger/row_store.h"

namespace rizazovoz {
namespace {

std::string Joined(const RowStore& rows) {
  std::string text;
  // The callback returns true for every block, and the blocks are joined in order.
  rows.ForEachBlock([&](std::string_view block) {
    text += block;
    return true;
  });
  return text;
}

TEST(RowStore, KeepsRowsInOrderAcrossBlocksWithoutSplittingOne) {
  RowStore rows;
  std::string expected;
  std::size_t blocks = 0;
  const std::string row = "36000000,6500,1013,-1.4E2,0.46\r\n";
  // The rows fill about three blocks, and the oversized row below makes at least a fourth.
  const std::size_t count = 3 * RowStore::kBlockSize / row.size();
  for (std::size_t n = 0; n < count; ++n) {
    rows.Append(row);
    expected += row;
  }
  // A row longer than a block is stored whole in a block of its own, not split.
  const std::string huge(RowStore::kBlockSize + 5, 'x');  // longer than a block
  rows.Append(huge);
  expected += huge;
  rows.ForEachBlock([&](std::string_view block) {
    ++blocks;
    EXPECT_TRUE(block.ends_with("\r\n") || block == huge);
    return true;
  });
  EXPECT_GE(blocks, 4u);
  EXPECT_EQ(rows.Size(), expected.size());
  EXPECT_EQ(Joined(rows), expected);
  rows.Clear();
  EXPECT_TRUE(rows.Empty());
  EXPECT_EQ(Joined(rows), "");
}

TEST(DateTimeText, ShortDateAndTimeOfTheLocaleWithoutTheTimeAtMidnight) {
  std::tm moment{};
  moment.tm_year = 2026 - 1900;
  // tm_mon counts from 0, so 11 is the twelfth month.
  moment.tm_mon = 11;
  moment.tm_mday = 11;
  moment.tm_hour = 16;
  moment.tm_min = 45;
  EXPECT_EQ(DateTimeText(moment, "C"), "12/11/26 16:45:00");
  moment.tm_hour = 0;
  moment.tm_min = 0;
  // At exactly midnight, with zero seconds, only the date is written. One second past it brings
  // the time back.
  EXPECT_EQ(DateTimeText(moment, "C"), "12/11/26");
  moment.tm_sec = 1;
  EXPECT_EQ(DateTimeText(moment, "C"), "12/11/26 00:00:01");
  // An unknown locale gives the same text as "C".
  EXPECT_EQ(DateTimeText(moment, "no_SUCH.locale"), "12/11/26 00:00:01");
}

// Under an hour the mark is mm:ss. From an hour on, the unpadded hours come first. A negative
// duration shows 00:00.
TEST(RecordingMark, MinutesAndSecondsThenHours) {
  const std::pair<long long, const char*> cases[] = {
      {0, "REC 00:00"},      {133, "REC 02:13"},      {3599, "REC 59:59"},
      {3600, "REC 1:00:00"}, {36125, "REC 10:02:05"}, {-5, "REC 00:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(RecordingMarkText(std::chrono::seconds(seconds)), text) << seconds;
  }
}

}  // namespace
}  // namespace rizazovoz
