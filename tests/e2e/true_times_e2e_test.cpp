// rizazovoz-log writing the real time of each value: a row per answer, at the moment it came.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "log_process.h"

namespace rizazovoz {
namespace {

#ifdef RIZAZOVOZ_LOG_PATH

// At the fastest sampling RPM's block is asked for about every other exchange: its rows come
// far more often than the 400 ms grid, each at its answer's own time, so the steps between
// them follow the line rather than a clock.
TEST(TrueTimes, ARowPerAnswerAtTheTimeItCame) {
  char pattern[] = "/tmp/rizazovoz-truetimes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const pid_t pid = StartLogger({"--simulate", "--sample-ms", "fastest", "--row-per-answer",
                                 "--channels", "RPM", "--duration", "2", "--out", "times.csv"},
                                folder, "errors.txt");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  const std::vector<std::string> lines = CsvLines(folder / "times.csv");
  ASSERT_GT(lines.size(), 3u + 20u) << "rows: " << lines.size() - 3;
  // Each row at its answer's time, not on the 50 ms ticks of the program's loop (a simulated
  // line answers so evenly that only a few different steps between rows may show).
  std::size_t offTheTicks = 0;
  double previous = -1;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::vector<double> cells = Cells(lines[i]);
    ASSERT_EQ(cells.size(), 2u) << lines[i];
    EXPECT_GT(cells[0], previous) << lines[i];
    EXPECT_GT(cells[1], 0) << lines[i];  // an engine speed, not an empty slot
    if (std::fmod(cells[0], 50.0) != 0) ++offTheTicks;
    previous = cells[0];
  }
  EXPECT_GT(offTheTicks, (lines.size() - 3) / 2) << "the rows lie on the ticks' grid";
  EXPECT_LE(previous, 2500);
  std::filesystem::remove_all(folder);
}

#endif

}  // namespace
}  // namespace rizazovoz
