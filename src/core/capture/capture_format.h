#pragma once
// The capture file: every byte that crossed the line, with its time and direction, so that a
// session can be studied later through the whole program. Integers are little-endian.
//
//   header, 24 bytes
//     0  8  magic 52 5A 43 41 50 0D 0A 1A ("RZCAP", CR LF, ^Z: a text-mode copy breaks it)
//     8  2  format version: 1, or 2 once the file holds a marker (a reader of format 1
//              is then told the version rather than taking the marker for damage)
//    10  2  header size, 24 or more (a later version may add fields; a reader skips them)
//    12  8  wall-clock time of the start, microseconds since 1970-01-01 UTC
//    20  4  reserved, 0
//   then chunks to the end of the file, one per flush (at least once a second)
//     0  4  payload size, 1 to kMaxChunkPayload
//     4  4  CRC-32 (the zip polynomial) of the payload
//     8  .  payload: records, back to back
//   record
//     1 byte    kind: 1 sent by the program, 2 received from the line (echo included),
//               3 a marker the user dropped (format 2): its bytes are 0 and the note's text
//     varint    microseconds since the previous record (the first: since the start)
//     varint    byte count, 1 to kMaxRecordBytes
//     the bytes
//   varint: unsigned LEB128, 7 bits a byte, least significant first, at most 9 bytes.
//
// A chunk is whole or absent: after a crash, or power loss after the last flush, the file
// reads back up to its last complete chunk. An hour of polling every 50 ms takes about 3.3 MB.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rizazovoz {

enum class LineDirection : std::uint8_t { kSent = 1, kReceived = 2 };
// The record kind of a marker: not a direction, so never among a capture's line records.
inline constexpr std::uint8_t kMarkerRecord = 3;

inline constexpr std::uint8_t kCaptureMagic[8] = {'R', 'Z', 'C', 'A', 'P', 0x0D, 0x0A, 0x1A};
inline constexpr std::uint16_t kCaptureVersion = 2;              // the newest this reads
inline constexpr std::uint16_t kCaptureVersionWithoutMarkers = 1;  // what a file starts as
inline constexpr std::size_t kCaptureVersionOffset = 8;
inline constexpr std::size_t kCaptureHeaderSize = 24;
inline constexpr std::size_t kChunkHeaderSize = 8;
inline constexpr std::size_t kMaxChunkPayload = 1 << 20;
inline constexpr std::size_t kMaxRecordBytes = 4096;
inline constexpr std::size_t kMaxVarintBytes = 9;  // 63 bits

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Appenders that build the file's parts.
void AppendCaptureHeader(std::vector<std::uint8_t>& out, std::int64_t startUnixMicros);
void AppendVarint(std::vector<std::uint8_t>& out, std::uint64_t value);
// One record; bytes must hold 1 to kMaxRecordBytes bytes.
void AppendRecord(std::vector<std::uint8_t>& out, LineDirection direction,
                  std::uint64_t microsSincePrevious, std::span<const std::uint8_t> bytes);
// A marker record; a note longer than a record can hold is cut.
void AppendMarkerRecord(std::vector<std::uint8_t>& out, std::uint64_t microsSincePrevious,
                        std::string_view note);
// A chunk around a payload of 1 to kMaxChunkPayload bytes.
void AppendChunk(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload);

}  // namespace rizazovoz
