// Figures of the log viewer's reader for a 10-hour recording at 40 ms (900,000 rows): the
// time to open a file of the window's four channels and one of rizazovoz-log's 39, the
// memory the columns take against the file's size, and the time each redraw asks of the
// core (four lanes' pixel columns) at zooms from the whole file to a second.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logger/channel_lists.h"
#include "logger/log_lines.h"
#include "logview/decimation.h"
#include "logview/log_reader.h"

namespace {

using namespace rizazovoz;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 900'000;
constexpr int kPlotWidth = 1200;

double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// An engine running through its range, so that cells have their usual widths.
LiveValues Sample(int n) {
  LiveValues v;
  v.engineSpeed = 800 + (n * 37) % 5700;
  v.mapPressure = 300 + (n * 11) % 714;
  v.coolantTemp = 80.0f + static_cast<float>(n % 200) * 0.1f;
  v.airTemp = 20.0f + static_cast<float>(n % 90) * 0.1f;
  v.batteryVolts = 13.0f + static_cast<float>(n % 15) * 0.1f;
  v.stft = {-12.5f + static_cast<float>(n % 250) * 0.1f, 0.0f};
  v.o2Volts = {static_cast<float>(n % 90) * 0.01f, 0.0f};
  v.tpsVolts = static_cast<float>(n % 450) * 0.01f;
  return v;
}

fs::path WriteLog(const fs::path& folder, const std::vector<std::string>& names) {
  const fs::path file = folder / ("log-" + std::to_string(names.size()) + ".csv");
  const std::vector<Channel> channels(names.begin(), names.end());
  std::ofstream out(file, std::ios::binary);
  out << LogHeaderText("13/12/26 09:00:00", names);
  std::string rows;
  for (int n = 1; n <= kRows; ++n) {
    AppendLogRow(rows, 40LL * n, channels, Sample(n));
    if (rows.size() > (1 << 20)) {
      out << rows;
      rows.clear();
    }
  }
  out << rows;
  return file;
}

void Run(const fs::path& folder, const std::vector<std::string>& names, double limitSeconds) {
  const fs::path file = WriteLog(folder, names);
  const double fileMb = static_cast<double>(fs::file_size(file)) / 1e6;
  malloc_trim(0);
  const double heapBefore = HeapMegabytes();
  double peak = 0;
  const Clock::time_point start = Clock::now();
  LogRead read =
      ReadLogFile(file, nullptr, [&](double) { peak = std::max(peak, HeapMegabytes()); });
  const double openSeconds = SecondsSince(start);
  const double heldMb = HeapMegabytes() - heapBefore;
  std::printf("%zu channels, %d rows, file %.1f MB%s\n", names.size(), kRows, fileMb,
              read.error.empty() && read.table.rows() == kRows ? "" : " (NOT READ WHOLE)");
  std::printf("  open: %.3f s  (limit %.0f)\n", openSeconds, limitSeconds);
  std::printf("  memory held: %.1f MB = %.2f x the file, peak while reading %.2f x  (limit 2)\n",
              heldMb, heldMb / fileMb, (peak - heapBefore) / fileMb);

  // Four lanes' pixel columns, for views from the whole file down to one second.
  const LogTable& table = read.table;
  std::printf("  four lanes' pixel columns (%d) per redraw:", kPlotWidth);
  for (const double span : {36000.0, 3600.0, 60.0, 1.0}) {
    const int redraws = 50;
    const Clock::time_point t = Clock::now();
    std::size_t drawn = 0;
    for (int r = 0; r < redraws; ++r) {
      const double from = table.StartSeconds() + (table.EndSeconds() - span) * r / redraws;
      for (std::size_t lane = 0; lane < 4; ++lane) {
        drawn += Decimate(table, lane, from, from + span, kPlotWidth).size();
      }
    }
    std::printf("  %.0f s %.3f ms%s", span, SecondsSince(t) / redraws * 1e3, drawn ? "" : "?");
  }
  std::printf("  (limit 16 with the drawing)\n");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/rizazovoz-logview-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path folder = pattern;
  Run(folder, {"RPM", "MAP", "CTS", "IAT"}, 1);
  Run(folder, ChannelList(true), 5);
  fs::remove_all(folder);
  return 0;
}
