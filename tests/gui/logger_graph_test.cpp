// The logger graph keeps its picture in an image used as a ring and, when a sample only moves it
// along, paints just the strips that change: what it shows must always be the picture painted
// whole.
#include "logger_graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "frame_gate.h"
#include "gui_test_support.h"

namespace rizazovoz {
namespace {

constexpr std::uint32_t kRed = kChannelColours[0];

// A ride through what a recording does to a graph: the trace filling up and then scrolling,
// a channel that drops out and comes back, values that rescale the graph, a value above it.
std::optional<std::int32_t> SampleAt(int tick) {
  if (tick >= 300 && tick < 310) return std::nullopt;  // a gap in the trace
  if (tick == 400) return 1234;                        // rescales the graph, and back later
  const int wave = (tick * 7) % 60;
  return 20 + (wave < 30 ? wave : 60 - wave) + (tick % 11 == 0 ? 25 : 0);
}

TEST(LoggerGraph, ShowsThePictureAsIfPaintedWholeSampleAfterSample) {
  guitest::TestApplication();
  for (const std::int32_t gridSize : {20, 0, 25}) {
    GraphModel model(gridSize);
    LoggerGraph graph(kRed, nullptr);
    int mismatches = 0;
    for (int tick = 0; tick < 700; ++tick) {
      if (const auto value = SampleAt(tick)) model.DataPoint(kRed, *value);
      model.DataPoint(kChannelColours[1], 5);  // another channel's points are not drawn
      model.Update();
      graph.Show(model);
      if (graph.Shown() != graph.PaintedWhole()) ++mismatches;
      // Twice the same picture changes nothing.
      if (tick == 500) {
        graph.Show(model);
        EXPECT_TRUE(graph.Shown() == graph.PaintedWhole());
      }
    }
    EXPECT_EQ(mismatches, 0) << "grid " << gridSize;
  }
}

TEST(LoggerGraph, PaintsTheTraceInItsColourOnTheGrid) {
  guitest::TestApplication();
  GraphModel model(20);
  LoggerGraph graph(kRed, nullptr);
  for (int tick = 0; tick < 50; ++tick) {
    model.DataPoint(kRed, tick == 0 ? 100 : 50);  // a scale of 100, and 50 in the middle row
    model.Update();
    graph.Show(model);
  }
  const QImage canvas = graph.Shown();
  EXPECT_EQ(canvas.pixel(GraphModel::kWidth - 10, 50) & 0xFFFFFF, kRed);
  EXPECT_EQ(canvas.pixel(10, 50) & 0xFFFFFF, kGraphBackColour);  // left of the trace so far
  EXPECT_EQ(canvas.pixel(10, GraphModel::kHeight - 1) & 0xFFFFFF, kGridColour);
}

}  // namespace
}  // namespace rizazovoz

namespace rizazovoz {
namespace {

TEST(FrameGate, RunsAtOnceThenAtMostOncePerFrameAndFlushesWhatWaits) {
  guitest::TestApplication();
  int runs = 0;
  FrameGate gate([&] { ++runs; }, nullptr);
  gate.Request();
  EXPECT_EQ(runs, 1);
  gate.Request();
  gate.Request();
  EXPECT_EQ(runs, 1) << "within a frame: deferred";
  ASSERT_TRUE(guitest::WaitFor([&] { return runs == 2; }));
  QTest::qWait(3 * 1000 / FrameGate::kFramesPerSecond);
  EXPECT_EQ(runs, 2) << "the two requests made one run";

  gate.Request();  // a frame's time after the last run: at once
  EXPECT_EQ(runs, 3);
  gate.Request();
  gate.Flush();
  EXPECT_EQ(runs, 4);
  gate.Flush();
  EXPECT_EQ(runs, 4) << "nothing waits";
}

}  // namespace
}  // namespace rizazovoz
