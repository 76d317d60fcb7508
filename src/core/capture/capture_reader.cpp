/*
 * Parses a capture file held in memory. The header is checked for magic, version and size. Chunks
 * are then read in order, and each one is checked against its CRC and decoded into records and
 * markers with times counted from the start. A Cursor walks a byte span and reports running out as
 * an empty optional, so a cut-short file turns into a failed step instead of an out-of-range read.
 * Decoding a chunk is all or nothing, and reading stops at the first bad chunk with a warning,
 * keeping what came before. ReadCaptureFile loads the whole file and puts its path in front of
 * messages.
 */
#include "capture/capture_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace rizazovoz {
namespace {

// No capture is longer than this; a larger time is damage, and sums cannot overflow.
constexpr std::uint64_t kMaxMicros = std::uint64_t{1} << 50;  // about 35 years
// Files above 2 GiB are refused before anything is allocated, since the whole file is read into
// one vector.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 31;

// Walks from the last byte down, so {0x18, 0x00} yields 0x00 and then 0x18, giving 24.
std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return position_ == bytes_.size(); }
  std::optional<std::uint8_t> Byte() {
    if (empty()) return std::nullopt;
    return bytes_[position_++];
  }
  // At most kMaxVarintBytes bytes, 63 bits. A span that ends mid-number yields nothing, and so
  // does a ninth byte that still has its continuation bit.
  std::optional<std::uint64_t> Varint() {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
      const std::optional<std::uint8_t> byte = Byte();
      if (!byte) return std::nullopt;
      value |= static_cast<std::uint64_t>(*byte & 0x7F) << (7 * i);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
    // Compares what remains against count, so a huge count cannot overflow position_ + count.
    if (bytes_.size() - position_ < count) return std::nullopt;
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

std::string Seconds(std::int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(micros) / 1e6);
  return text;
}

// Appends the chunk's records to the capture; false (and nothing appended) when one is bad.
// Markers are records only from format 2 on.
bool ReadRecords(std::span<const std::uint8_t> payload, std::uint16_t version, Capture& capture,
                 std::uint64_t& micros) {
  // Sizes and time before this chunk, restored on any failure so that a bad chunk leaves capture
  // and micros exactly as they were.
  const std::size_t recordsBefore = capture.records.size();
  const std::size_t markersBefore = capture.markers.size();
  const std::size_t bytesBefore = capture.bytes.size();
  const std::uint64_t microsBefore = micros;
  Cursor in(payload);
  while (!in.empty()) {
    // The loop condition guarantees a byte here.
    const std::uint8_t kind = *in.Byte();
    const std::optional<std::uint64_t> delta = in.Varint();
    const std::optional<std::uint64_t> count = in.Varint();
    // Kind 3 in a format 1 file is not a marker but an unknown kind, so the whole chunk is
    // rejected.
    const bool marker = kind == kMarkerRecord && version >= 2;
    const bool known = marker || kind == static_cast<std::uint8_t>(LineDirection::kSent) ||
                       kind == static_cast<std::uint8_t>(LineDirection::kReceived);
    std::optional<std::span<const std::uint8_t>> bytes;
    // The delta is checked against the room left below kMaxMicros before it is added, so micros
    // never passes that bound. A count of 0 or above kMaxRecordBytes fails before Take.
    if (known && delta && count && *delta <= kMaxMicros - micros && *count >= 1 &&
        *count <= kMaxRecordBytes) {
      bytes = in.Take(static_cast<std::size_t>(*count));
    }
    // A marker's bytes must start with 0; the note's text follows it.
    if (bytes && marker && (*bytes)[0] != 0) bytes.reset();
    if (!bytes) {
      capture.records.resize(recordsBefore);
      capture.markers.resize(markersBefore);
      capture.bytes.resize(bytesBefore);
      micros = microsBefore;
      return false;
    }
    micros += *delta;
    if (marker) {
      // The note is what follows the zero byte; a count of 1 gives an empty note.
      const auto note = bytes->subspan(1);
      capture.markers.push_back(
          {static_cast<std::int64_t>(micros), std::string(note.begin(), note.end())});
      continue;
    }
    // Offset and size index into Capture::bytes, which the next line extends in the same order.
    capture.records.push_back({static_cast<std::int64_t>(micros), static_cast<LineDirection>(kind),
                               static_cast<std::uint32_t>(capture.bytes.size()),
                               static_cast<std::uint32_t>(bytes->size())});
    capture.bytes.insert(capture.bytes.end(), bytes->begin(), bytes->end());
  }
  return true;
}

}  // namespace

CaptureRead ParseCapture(std::span<const std::uint8_t> file) {
  CaptureRead result;
  if (file.size() < sizeof kCaptureMagic ||
      std::memcmp(file.data(), kCaptureMagic, sizeof kCaptureMagic) != 0) {
    result.error = "not a RizazOvoz capture file";
    return result;
  }
  if (file.size() < kCaptureHeaderSize) {
    result.error = "the capture file is cut short inside its header";
    return result;
  }
  // Version at offset 8 and header size at offset 10, as the format header lays them out.
  const auto version = static_cast<std::uint16_t>(LittleEndian(file.subspan(8, 2)));
  const auto headerSize = static_cast<std::size_t>(LittleEndian(file.subspan(10, 2)));
  // A newer version is reported by number, not as damage, so the user is told to upgrade.
  if (version > kCaptureVersion) {
    result.error = "the capture file is of format " + std::to_string(version) +
                   ", newer than this program reads (" + std::to_string(kCaptureVersion) +
                   "): a newer RizazOvoz is needed";
    return result;
  }
  // Version 0, or a header size below 24, can only be damage.
  if (version == 0 || headerSize < kCaptureHeaderSize) {
    result.error = "the capture file's header is damaged";
    return result;
  }
  if (file.size() < headerSize) {
    result.error = "the capture file is cut short inside its header";
    return result;
  }
  Capture& capture = result.capture;
  capture.startUnixMicros = static_cast<std::int64_t>(LittleEndian(file.subspan(12, 8)));

  // Any header bytes beyond 24 are skipped unread.
  Cursor in(file.subspan(headerSize));
  std::uint64_t micros = 0;
  while (!in.empty()) {
    const auto chunkHeader = in.Take(kChunkHeaderSize);
    // Without a full chunk header the size is 0, which fails the range test below.
    const std::size_t size =
        chunkHeader ? static_cast<std::size_t>(LittleEndian(chunkHeader->first(4))) : 0;
    const auto payload =
        chunkHeader && size >= 1 && size <= kMaxChunkPayload ? in.Take(size) : std::nullopt;
    // A chunk that is cut short, fails its CRC or holds a bad record ends the reading. Earlier
    // chunks stay, and the warning gives the time of the last record kept.
    if (!payload || Crc32(*payload) != LittleEndian(chunkHeader->subspan(4, 4)) ||
        !ReadRecords(*payload, version, capture, micros)) {
      result.warning = "the capture file is damaged or cut short after " +
                       Seconds(capture.durationMicros()) + "; the rest is left out";
      break;
    }
  }
  return result;
}

CaptureRead ReadCaptureFile(const std::string& path) {
  CaptureRead result;
  // Opening at the end lets tellg give the file size directly.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    result.error = "cannot open " + path + ": " + std::strerror(errno);
    return result;
  }
  const std::streamoff size = in.tellg();
  // tellg returns -1 when the position cannot be read.
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileSize) {
    result.error = path + " is too large for a capture file";
    return result;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) {
    result.error = "cannot read " + path;
    return result;
  }
  // Messages from the parser are repeated with the path in front.
  result = ParseCapture(bytes);
  if (!result.error.empty()) result.error = path + ": " + result.error;
  if (!result.warning.empty()) result.warning = path + ": " + result.warning;
  return result;
}

}  // namespace rizazovoz
