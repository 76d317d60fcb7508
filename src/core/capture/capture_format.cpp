/*
 * Builds the bytes of a capture file as the format header describes them: a fixed header,
 * varint-framed records, and chunks that carry each payload's size and CRC-32. Each appender only
 * adds to the end of out. The writer builds records into a payload and then wraps that payload in
 * a chunk.
 */
#include "capture/capture_format.h"

#include <array>

namespace rizazovoz {
namespace {

// Table for the byte-at-a-time CRC-32 with the reflected zip polynomial; entry n is byte n run
// through eight shift-and-xor steps, computed at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Least significant byte first, keeping only the low bytes of value.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Starts from all ones and inverts at the end, so an empty span gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void AppendCaptureHeader(std::vector<std::uint8_t>& out, std::int64_t startUnixMicros) {
  out.insert(out.end(), std::begin(kCaptureMagic), std::end(kCaptureMagic));
  // A file always starts as format 1; the writer rewrites this field to 2 before the first marker
  // reaches the file.
  AppendLittleEndian(out, kCaptureVersionWithoutMarkers, 2);
  AppendLittleEndian(out, kCaptureHeaderSize, 2);
  AppendLittleEndian(out, static_cast<std::uint64_t>(startUnixMicros), 8);
  AppendLittleEndian(out, 0, 4);
}

void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  // Seven bits per byte with the high bit meaning more follows; 300 becomes 0xAC (0x2C plus the
  // continuation bit), then 0x02.
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

void AppendRecord(std::vector<std::uint8_t>& out, LineDirection direction,
                  std::uint64_t microsSincePrevious, std::span<const std::uint8_t> bytes) {
  out.push_back(static_cast<std::uint8_t>(direction));
  AppendVarint(out, microsSincePrevious);
  AppendVarint(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendMarkerRecord(std::vector<std::uint8_t>& out, std::uint64_t microsSincePrevious,
                        std::string_view note) {
  // The leading zero byte counts toward the record's size, so the note keeps at most
  // kMaxRecordBytes - 1 bytes and the count stays within the reader's limit.
  note = note.substr(0, kMaxRecordBytes - 1);
  out.push_back(kMarkerRecord);
  AppendVarint(out, microsSincePrevious);
  AppendVarint(out, note.size() + 1);
  out.push_back(0);
  out.insert(out.end(), note.begin(), note.end());
}

void AppendChunk(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload) {
  AppendLittleEndian(out, payload.size(), 4);
  AppendLittleEndian(out, Crc32(payload), 4);
  out.insert(out.end(), payload.begin(), payload.end());
}

}  // namespace rizazovoz
