// The capture reader under arbitrary files, and the replay's index built from what it reads.
// The input is read twice: as the whole file, and as the records of one intact chunk.
//
// Checked: a refused file keeps nothing; a read one has records and markers in time order,
// each record of 1 to 4096 bytes inside the byte store, of a known direction; written out again, it reads back
// the same with no warning; the recorded ECU built from it answers every address at any
// moment without fault; and it pairs the same requests and answers when no two records share
// a time stamp (records of one microsecond are taken in the order of the file).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_reader.h"
#include "capture/replay_answers.h"
#include "fuzz_input.h"

namespace rizazovoz::fuzz {
namespace {

std::vector<std::uint8_t> Written(const Capture& capture) {
  std::vector<std::uint8_t> file;
  AppendCaptureHeader(file, capture.startUnixMicros);
  if (!capture.markers.empty()) file[kCaptureVersionOffset] = kCaptureVersion;
  std::vector<std::uint8_t> payload;
  std::int64_t previous = 0;
  std::size_t nextMarker = 0;
  // Records and markers on one time line; a marker goes before records of its own time.
  for (std::size_t i = 0; i <= capture.records.size(); ++i) {
    const std::int64_t until =
        i < capture.records.size() ? capture.records[i].micros : INT64_MAX;
    while (nextMarker < capture.markers.size() && capture.markers[nextMarker].micros <= until) {
      const CaptureMarker& marker = capture.markers[nextMarker++];
      AppendMarkerRecord(payload, static_cast<std::uint64_t>(marker.micros - previous),
                         marker.note);
      previous = marker.micros;
    }
    if (i == capture.records.size()) break;
    const CaptureRecord& record = capture.records[i];
    if (payload.size() > kMaxChunkPayload / 2) {
      AppendChunk(file, payload);
      payload.clear();
    }
    AppendRecord(payload, record.direction, static_cast<std::uint64_t>(record.micros - previous),
                 capture.BytesOf(record));
    previous = record.micros;
  }
  if (!payload.empty()) AppendChunk(file, payload);
  return file;
}

bool SameRecords(const Capture& a, const Capture& b) {
  if (a.startUnixMicros != b.startUnixMicros || a.records.size() != b.records.size() ||
      a.markers != b.markers) {
    return false;
  }
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const auto x = a.BytesOf(a.records[i]);
    const auto y = b.BytesOf(b.records[i]);
    if (a.records[i].micros != b.records[i].micros ||
        a.records[i].direction != b.records[i].direction ||
        !std::equal(x.begin(), x.end(), y.begin(), y.end())) {
      return false;
    }
  }
  return true;
}

void Check(std::span<const std::uint8_t> file) {
  const CaptureRead read = ParseCapture(file);
  const Capture& capture = read.capture;
  if (!read.error.empty()) {
    FUZZ_CHECK(capture.records.empty() && capture.bytes.empty() && capture.markers.empty() &&
               read.warning.empty());
    return;
  }
  std::int64_t previous = 0;
  std::size_t stored = 0;
  for (const CaptureRecord& record : capture.records) {
    FUZZ_CHECK(record.micros >= previous);
    FUZZ_CHECK(record.direction == LineDirection::kSent ||
               record.direction == LineDirection::kReceived);
    FUZZ_CHECK(record.size >= 1 && record.size <= kMaxRecordBytes);
    FUZZ_CHECK(record.offset == stored);
    stored += record.size;
    previous = record.micros;
  }
  FUZZ_CHECK(stored == capture.bytes.size());
  previous = 0;
  for (const CaptureMarker& marker : capture.markers) {
    FUZZ_CHECK(marker.micros >= previous && marker.note.size() < kMaxRecordBytes);
    previous = marker.micros;
  }

  const CaptureRead again = ParseCapture(fuzz::Written(capture));
  FUZZ_CHECK(again.error.empty() && again.warning.empty());
  FUZZ_CHECK(fuzz::SameRecords(capture, again.capture));

  const ReplayAnswers answers(capture);
  FUZZ_CHECK(answers.durationMicros() == capture.durationMicros());
  for (const std::int64_t at : {std::int64_t{-1}, std::int64_t{0}, capture.durationMicros() / 2,
                                capture.durationMicros() + 1}) {
    for (int address = 0; address < 256; address += 37) {
      answers.ValueAt(static_cast<std::uint8_t>(address), at);
    }
    if (answers.IdentityAt(at)) FUZZ_CHECK(answers.IdentityAt(-1).has_value());
  }

  // The same records, in the same order, each at a time of its own.
  const std::int64_t count = static_cast<std::int64_t>(capture.records.size());
  if (capture.durationMicros() < (std::int64_t{1} << 40) && count < (std::int64_t{1} << 20)) {
    Capture spread = capture;
    for (std::int64_t i = 0; i < count; ++i) {
      CaptureRecord& record = spread.records[static_cast<std::size_t>(i)];
      record.micros = record.micros * (count + 1) + i;
    }
    const ReplayAnswers apart(spread);
    FUZZ_CHECK(apart.dataAnswers() == answers.dataAnswers());
    FUZZ_CHECK(apart.IdentityAt(-1) == answers.IdentityAt(-1));
  }
}

}  // namespace
}  // namespace rizazovoz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rizazovoz;
  const std::span<const std::uint8_t> input(data, size);
  fuzz::Check(input);
  // The same bytes as the records of a chunk whose checksum holds, so that the record reader
  // and the replay's index see inputs that random bytes would rarely get past the checksum.
  // Under both formats: markers are records only in the newer one.
  if (size >= 1 && size <= kMaxChunkPayload) {
    std::vector<std::uint8_t> file;
    AppendCaptureHeader(file, 0);
    AppendChunk(file, input);
    fuzz::Check(file);
    file[kCaptureVersionOffset] = kCaptureVersion;
    fuzz::Check(file);
  }
  return 0;
}
