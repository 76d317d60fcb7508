#pragma once
// Reads a capture file (capture/capture_format.h) back into memory. A file that is not a
// capture, or one of a newer format, is refused with a message for the user. A damaged or
// cut tail is not an error: the records before it are kept and a warning says where the
// readable part ends.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/capture_format.h"

namespace rizazovoz {

struct CaptureRecord {
  std::int64_t micros = 0;  // since the capture's start
  LineDirection direction = LineDirection::kSent;
  std::uint32_t offset = 0;  // into Capture::bytes
  std::uint32_t size = 0;
};

struct CaptureMarker {
  std::int64_t micros = 0;  // since the capture's start, on the records' time line
  std::string note;
  bool operator==(const CaptureMarker&) const = default;
};

struct Capture {
  std::int64_t startUnixMicros = 0;
  std::vector<CaptureRecord> records;  // in time order
  std::vector<CaptureMarker> markers;  // in time order
  std::vector<std::uint8_t> bytes;     // every record's bytes, back to back

  std::span<const std::uint8_t> BytesOf(const CaptureRecord& record) const {
    return {bytes.data() + record.offset, record.size};
  }
  // The time of the last record: how long the capture runs.
  std::int64_t durationMicros() const { return records.empty() ? 0 : records.back().micros; }
};

struct CaptureRead {
  Capture capture;
  std::string error;    // non-empty: not a readable capture; nothing was kept
  std::string warning;  // non-empty: a damaged or cut tail was left out
};

CaptureRead ParseCapture(std::span<const std::uint8_t> file);
// The file at path; errors name it.
CaptureRead ReadCaptureFile(const std::string& path);

}  // namespace rizazovoz
