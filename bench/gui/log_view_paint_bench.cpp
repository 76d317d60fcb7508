// Cost of one redraw of the log viewer with four lanes over a 10-hour recording at 40 ms
// (900,000 rows): each lane's pixel columns worked out by the core, then the picture painted
// with QPainter into an image the size of the viewer's graph, at zooms from the whole
// recording to one second. The limit is a frame: 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "log_lanes_view.h"
#include "logview/decimation.h"

namespace {

using namespace rizazovoz;

constexpr std::size_t kRows = 900'000;
constexpr int kWidth = 1200;
constexpr int kHeight = 600;

const LogTable& Recording() {
  static const LogTable table = [] {
    LogTable t;
    for (const char* name : {"RPM", "MAP", "CTS", "IAT"}) t.columns.push_back({name, {}, 0, {}});
    t.elapsedMs.reserve(kRows);
    for (std::size_t n = 1; n <= kRows; ++n) {
      t.elapsedMs.push_back(static_cast<std::int64_t>(n) * 40);
      const double s = static_cast<double>(n) * 0.04;
      t.columns[0].values.push_back(static_cast<float>(2000 + 1500 * std::sin(s / 30) + n % 37));
      t.columns[1].values.push_back(static_cast<float>(60 + 30 * std::sin(s / 20)));
      t.columns[2].values.push_back(static_cast<float>(std::min(90.0, 20 + s / 60)));
      t.columns[3].values.push_back(static_cast<float>(25 + 5 * std::sin(s / 900)));
    }
    t.Finish();
    return t;
  }();
  return table;
}

void BM_RedrawFourLanes(benchmark::State& state) {
  const LogTable& table = Recording();
  const double span = static_cast<double>(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  double from = 0;
  for (auto _ : state) {
    LanesPicture picture;
    picture.from = from;
    picture.to = from + span;
    picture.cursor = from + span / 2;
    for (std::size_t lane = 0; lane < 4; ++lane) {
      LanePicture p;
      p.name = QString::fromStdString(table.columns[lane].name);
      p.low = 0;
      p.high = 4000;
      p.first = Decimate(table, lane, picture.from, picture.to, kWidth);
      picture.lanes.push_back(std::move(p));
    }
    QPainter painter(&image);
    PaintLanes(painter, image.rect(), picture);
    from = std::fmod(from + 997.0, std::max(1.0, table.EndSeconds() - span));
  }
}
// Seconds shown: the whole recording, an hour, a minute, a second.
BENCHMARK(BM_RedrawFourLanes)
    ->Arg(36000)
    ->Arg(3600)
    ->Arg(60)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
