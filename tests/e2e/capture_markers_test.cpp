// Markers inside a capture, read by the log viewer onto the rows' time line: a capture of the
// simulated ECU made by rizazovoz-log, written again with markers among its records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#include "log_process.h"
#include "logview/capture_channels.h"

namespace rizazovoz {
namespace {

#ifdef RIZAZOVOZ_LOG_PATH

// The capture again, with a marker at each of `markers` (micros since its start, ascending).
void WriteWithMarkers(const Capture& capture, const std::filesystem::path& path,
                      const std::vector<CaptureMarker>& markers) {
  // Record times are offsets from this zero point, so the rewritten offsets match the source
  // capture's.
  const Clock::time_point start{};
  std::string error;
  auto writer = CaptureWriter::Create(path.string(), capture.startUnixMicros, start, error);
  ASSERT_TRUE(writer) << error;
  auto marker = markers.begin();
  for (const CaptureRecord& record : capture.records) {
    // Markers at or before a record's time are written ahead of it, so the file stays in time
    // order. A marker later than the last record is never written.
    for (; marker != markers.end() && marker->micros <= record.micros; ++marker) {
      writer->RecordMarker(marker->note, start + std::chrono::microseconds(marker->micros));
    }
    writer->Record(record.direction, capture.BytesOf(record),
                   start + std::chrono::microseconds(record.micros));
  }
  // Close returns an empty string when it succeeds.
  ASSERT_EQ(writer->Close(), "");
}

TEST(CaptureMarkers, TheViewerPutsACapturesMarkersOnItsRowsTimeLine) {
  // mkdtemp replaces the X's in place, so the pattern becomes the folder's path.
  char pattern[] = "/tmp/capture-markers-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  // The capture is all this test uses, so the CSV goes to /dev/null.
  const pid_t pid = StartLogger({"--simulate", "--capture", "drive.rzcap", "--sample-ms", "50",
                                 "--duration", "3", "--out", "/dev/null", "--quiet"},
                                folder);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(ExitStatus(pid), 0);
  const CaptureRead read = ReadCaptureFile((folder / "drive.rzcap").string());
  ASSERT_EQ(read.error, "");
  // Both markers sit inside the 3 s capture: one at its middle, and one with an empty note half a
  // second later.
  const std::int64_t middle = read.capture.durationMicros() / 2;
  WriteWithMarkers(read.capture, folder / "marked.rzcap",
                   {{middle, "hesitated"}, {middle + 500'000, ""}});

  CaptureReplayOptions options;
  options.sampleMs = 50;
  const LogRead plain = ReadCaptureChannels((folder / "drive.rzcap").string(), options);
  const LogRead marked = ReadCaptureChannels((folder / "marked.rzcap").string(), options);
  ASSERT_EQ(marked.error, "");
  EXPECT_TRUE(plain.table.markers.empty());
  EXPECT_EQ(marked.table.elapsedMs, plain.table.elapsedMs) << "the same rows";
  ASSERT_EQ(marked.table.markers.size(), 2u);
  EXPECT_EQ(marked.table.markers[0].note, "hesitated");
  // The 500'000 µs between the markers becomes 500 ms on the viewer's time line.
  EXPECT_EQ(marked.table.markers[1].elapsedMs - marked.table.markers[0].elapsedMs, 500);
  EXPECT_GT(marked.table.markers[0].elapsedMs, plain.table.elapsedMs.front());
  EXPECT_LT(marked.table.markers[1].elapsedMs, plain.table.elapsedMs.back());
  // The folder is removed only when every assertion above has passed, since a failed ASSERT
  // returns early.
  std::filesystem::remove_all(folder);
}

#endif

}  // namespace
}  // namespace rizazovoz
