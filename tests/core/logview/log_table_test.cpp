// What the viewer draws and reads off a log: each pixel column's extremes, the value at a
// cursor, a stretch's statistics, and a stretch written out as a log again.
#include "logview/log_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "logview/decimation.h"
#include "logview/log_export.h"
#include "logview/log_reader.h"
#include "logview/min_max_pyramid.h"

namespace rizazovoz {
namespace {

// Random arrays of sizes around 16 and far beyond are queried over 2000 random half-open ranges
// each, empty ones included when first equals last. Arrays of more than five samples get a NaN
// planted at index 3. The pyramid must agree exactly with adding every sample in the range to
// MinMax::Empty().
TEST(MinMaxPyramid, EveryRangeGivesTheExtremesOfItsSamples) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1000, 1000);
  for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 1000u, 4099u}) {
    std::vector<float> samples(size);
    for (float& s : samples) s = value(random);
    if (size > 5) samples[3] = std::nanf("");
    const MinMaxPyramid pyramid(samples);
    std::uniform_int_distribution<std::size_t> at(0, size);
    for (int trial = 0; trial < 2000; ++trial) {
      std::size_t first = at(random), last = at(random);
      if (first > last) std::swap(first, last);
      MinMax expected = MinMax::Empty();
      for (std::size_t i = first; i < last; ++i) expected.Add(samples[i]);
      const MinMax got = pyramid.Query(samples, first, last);
      ASSERT_EQ(got.min, expected.min) << size << " [" << first << "," << last << ")";
      ASSERT_EQ(got.max, expected.max) << size << " [" << first << "," << last << ")";
    }
  }
}

// A log of `rows` rows every 40 ms with one random column, and a gap of a minute after row 300.
LogTable RandomLog(std::size_t rows) {
  // The fixed seed gives the same values on each run. Rows 0 to 299 fall at 40 to 12000 ms, row
  // 300 falls at 72000 ms, and the rows step by 40 ms after that, so 5000 rows end at 259960 ms.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> value(0, 7000);
  LogTable table;
  table.columns.push_back(LogColumn{"RPM", {}, 0, {}});
  std::int64_t ms = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    ms += row == 300 ? 60000 : 40;
    table.elapsedMs.push_back(ms);
    table.columns[0].values.push_back(static_cast<float>(value(random)));
  }
  table.Finish();
  return table;
}

// Each pixel p is checked against a brute-force scan for the rows whose seconds fall in [from +
// p*width, from + (p+1)*width). The 10.0003 view gives 5 ms a pixel against 40 ms rows, so most of
// its pixels are empty. The -5 to 30 view has empty pixels before the first row and after 12 s,
// inside the gap.
TEST(LogDecimation, EachPixelColumnDrawsTheExtremesOfItsRows) {
  const LogTable table = RandomLog(5000);
  const std::vector<float>& values = table.columns[0].values;
  struct View {
    double from, to;
    int pixels;
  };
  for (const View view : {View{table.StartSeconds(), table.EndSeconds(), 800},  // all
                          View{10.0003, 14.0003, 800},  // closer than one row a pixel
                          View{-5.0, 30.0, 333},        // from before the start, over the gap
                          View{70.0, 250.0, 1}}) {
    SCOPED_TRACE(view.from);
    const std::vector<PixelColumn> drawn = Decimate(table, 0, view.from, view.to, view.pixels);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(view.pixels));
    const double width = (view.to - view.from) / view.pixels;
    std::size_t rowsDrawn = 0;
    for (int p = 0; p < view.pixels; ++p) {
      MinMax expected = MinMax::Empty();
      std::size_t first = 0, count = 0;
      for (std::size_t row = 0; row < table.rows(); ++row) {
        const double t = table.Seconds(row);
        if (t >= view.from + p * width && t < view.from + (p + 1) * width) {
          if (count++ == 0) first = row;
          expected.Add(values[row]);
        }
      }
      rowsDrawn += count;
      // An empty pixel only has to report zero rows; its extremes and ends are not checked.
      ASSERT_EQ(drawn[p].rows, count) << p;
      if (count == 0) continue;
      EXPECT_EQ(drawn[p].extremes.min, expected.min) << p;
      EXPECT_EQ(drawn[p].extremes.max, expected.max) << p;
      // first and last are the values of the pixel's first and last rows, not its extremes.
      EXPECT_EQ(drawn[p].first, values[first]) << p;
      EXPECT_EQ(drawn[p].last, values[first + count - 1]) << p;
    }
    EXPECT_GT(rowsDrawn, 0u);
  }
}

TEST(LogLookup, TheNearestRowAndAStretchsStatistics) {
  LogTable table;
  table.elapsedMs = {400, 800, 1200, 2000};
  table.columns.push_back(LogColumn{"RPM", {10, 20, std::nanf(""), 40}, 0, {}});
  table.Finish();
  struct At {
    double seconds;
    std::size_t row;
  };
  for (const At at :
       {At{-1, 0}, At{0.4, 0}, At{0.6, 0}, At{0.61, 1}, At{1.5, 2}, At{1.61, 3}, At{99, 3}}) {
    // 0.6 lies midway between 0.4 and 0.8 and takes the earlier row, while 0.61 takes the later
    // one. 1.61 is 0.41 s from 1.2 and 0.39 s from 2.0, so it takes row 3. Times outside the log
    // clamp to the first or last row.
    EXPECT_EQ(table.NearestRow(at.seconds), at.row) << at.seconds;
  }
  // The NaN in row 2 is left out of the count, min, max and mean, so 10, 20 and 40 give a mean of
  // 70/3.
  const RangeStats all = StatsOf(table, 0, 0.4, 2.0);  // both ends belong to the stretch
  EXPECT_EQ(all.count, 3u);
  EXPECT_EQ(all.min, 10);
  EXPECT_EQ(all.max, 40);
  EXPECT_DOUBLE_EQ(all.mean, 70.0 / 3);
  // 0.5 to 1.9 covers the rows at 0.8 s and 1.2 s, and the NaN in the second leaves one value.
  const RangeStats middle = StatsOf(table, 0, 0.5, 1.9);
  EXPECT_EQ(middle.count, 1u);
  EXPECT_EQ(middle.mean, 20);
  EXPECT_EQ(StatsOf(table, 0, 2.1, 3).count, 0u);
  // Seconds that fall a hair short of a row's millisecond still take it.
  EXPECT_EQ(table.RowsWithin(0.4, 2.01 - 0.01), (std::pair<std::size_t, std::size_t>{0, 4}));
  // 0.1 + 0.2 + 0.1 is not exactly 0.4 in double arithmetic, yet row 0 at 400 ms is still taken.
  EXPECT_EQ(table.RowsWithin(0.1 + 0.2 + 0.1, 0.8), (std::pair<std::size_t, std::size_t>{0, 2}));
  // A NaN end gives an empty range rather than every row.
  EXPECT_EQ(table.RowsWithin(-INFINITY, NAN).second, 0u);
  EXPECT_EQ(table.RowsBetween(0.1 + 0.2 + 0.1, 0.8).first, 0u);
  EXPECT_EQ(table.RowsBetween(1.2 * 3 / 3, 99).first, 2u);
  EXPECT_EQ(StatsOf(table, 1, 0, 3).count, 0u);  // no such column
  // An empty table answers row 0.
  EXPECT_EQ(LogTable{}.NearestRow(5), 0u);
}

TEST(LogExport, AStretchReadsBackAsTheSameRows) {
  for (const char* header :
       {"Ostrand log file\r\nTime,13/12/26 09:00:00\r\nElapsed Time (ms),RPM,O2\r\n",
        "Ostrand log file\r\nTime;13.12.26 09:00:00\r\nElapsed Time (ms);RPM;O2\r\n"}) {
    // Index 22 is the character after "Time" in either header: 18 bytes for the first line and its
    // CRLF, then four. So s is the cell separator and p the decimal mark that goes with it.
    const char s = header[22];
    const std::string p = s == ';' ? "," : ".";
    const std::string text = std::string(header) + "400" + s + "850" + s + "0" + p + "452\r\n" +
                             "800" + s + "12345" + s + "NAN\r\n" + "1200" + s + "-3" + s + "1" + p +
                             "500\r\n";
    const LogRead read = ParseLogText(text);
    ASSERT_EQ(read.error, "");
    // Written back over the whole span, the text must match byte for byte: 0.452 and 1.500 keep
    // their column's three decimals, and the NaN cell comes back as NAN.
    EXPECT_EQ(LogRangeText(read.table, 0, 2), text);
    // A stretch of zero width at 0.8 s still takes the row at exactly 800 ms.
    const std::string middle = LogRangeText(read.table, 0.8, 0.8);
    EXPECT_EQ(middle, std::string(header) + "800" + s + "12345" + s + "NAN\r\n");
  }
  // Cells in scientific form are written again with the decimals their values take.
  const LogRead scientific =
      ParseLogText("Ostrand log file\r\nTime,x\r\nElapsed Time (ms),A,B\r\n400,1.4E2,1.4E-2\r\n");
  EXPECT_EQ(LogRangeText(scientific.table, 0, 1),
            "Ostrand log file\r\nTime,x\r\nElapsed Time (ms),A,B\r\n400,140,0.014\r\n");
}

}  // namespace
}  // namespace rizazovoz
