// The capture file written by CaptureWriter and read back by ParseCapture: whole, after a
// crash, and when it is not a readable capture at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_reader.h"
#include "capture/capture_writer.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// One record with its bytes copied out, so whole lists of records compare with ==.
struct Seen {
  std::int64_t micros;
  LineDirection direction;
  Bytes bytes;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Records(const Capture& capture) {
  std::vector<Seen> seen;
  for (const CaptureRecord& r : capture.records) {
    const auto bytes = capture.BytesOf(r);
    seen.push_back({r.micros, r.direction, Bytes(bytes.begin(), bytes.end())});
  }
  return seen;
}

// A file of two chunks: a request and its echo, then the answer.
Bytes TwoChunkFile() {
  Bytes file;
  // The start time is written in microseconds since the Unix epoch.
  AppendCaptureHeader(file, 1'700'000'000'000'000);
  Bytes first;
  AppendRecord(first, LineDirection::kSent, 1000, Bytes{0x10, 0x03, 0xED});
  // Record times add to the one before: 1000, then 1000 + 200 = 1200.
  AppendRecord(first, LineDirection::kReceived, 200, Bytes{0x10, 0x03, 0xED});
  AppendChunk(file, first);
  Bytes second;
  // The sum carries on across chunks: 1200 + 300000 = 301200.
  AppendRecord(second, LineDirection::kReceived, 300'000, Bytes{0x10, 0x05, 0x11, 0x03, 0xD7});
  AppendChunk(file, second);
  return file;
}

TEST(CaptureFile, ReadsBackEveryRecordWithItsTimeAndDirection) {
  const CaptureRead read = ParseCapture(TwoChunkFile());
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.warning, "");
  EXPECT_EQ(read.capture.startUnixMicros, 1'700'000'000'000'000);
  EXPECT_EQ(
      Records(read.capture),
      (std::vector<Seen>{{1000, LineDirection::kSent, {0x10, 0x03, 0xED}},
                         {1200, LineDirection::kReceived, {0x10, 0x03, 0xED}},
                         {301'200, LineDirection::kReceived, {0x10, 0x05, 0x11, 0x03, 0xD7}}}));
  // The capture's duration is the time of its last record.
  EXPECT_EQ(read.capture.durationMicros(), 301'200);
}

// A crash leaves a chunk cut short, or the file system leaves zeros or rubbish after the last
// complete chunk: everything before it is kept, and the warning says where it ends.
TEST(CaptureFile, ADamagedTailKeepsTheChunksBeforeIt) {
  const Bytes whole = TwoChunkFile();
  // 14 is the size of the first chunk's two records, so this is the offset where the second chunk
  // begins.
  const std::size_t firstChunkEnd = kCaptureHeaderSize + kChunkHeaderSize + 14;
  struct Case {
    const char* name;
    Bytes file;
    std::size_t records;
  };
  std::vector<Case> cases;
  // Each cut every third byte inside the second chunk must still keep the first chunk's two
  // records.
  for (std::size_t cut = firstChunkEnd + 1; cut < whole.size(); cut += 3) {
    cases.push_back({"cut inside the second chunk", Bytes(whole.begin(), whole.begin() + cut), 2});
  }
  // Dropping the last 20 bytes cuts into the first chunk, and then no records are kept at all.
  cases.push_back({"cut inside the first chunk", Bytes(whole.begin(), whole.end() - 20), 0});
  Bytes zeros = whole;
  // Zeros after the last chunk keep all three records; the warning gives 0.3 s, the 301200
  // microseconds they reach.
  zeros.insert(zeros.end(), 4096, 0);
  cases.push_back({"zeros after the end", zeros, 3});
  Bytes flipped = whole;
  // One flipped bit in the second chunk's last byte drops that whole chunk and keeps the first.
  flipped.back() ^= 0x01;
  cases.push_back({"a bit flipped in the second chunk", flipped, 2});
  Bytes badRecord = Bytes(whole.begin(), whole.begin() + firstChunkEnd);
  // A record with direction 7, in a chunk whose framing is intact, drops the chunk all the same.
  AppendChunk(badRecord, Bytes{7, 0, 1, 0xAA});  // a direction that does not exist
  cases.push_back({"a record of an unknown kind", badRecord, 2});
  Bytes emptyRecord = Bytes(whole.begin(), whole.begin() + firstChunkEnd);
  AppendChunk(emptyRecord, Bytes{1, 0, 0});
  cases.push_back({"a record of no bytes", emptyRecord, 2});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaptureRead read = ParseCapture(c.file);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.capture.records.size(), c.records);
    // Only the case that keeps all three records has its warning's time checked; the others must
    // only use the general words.
    EXPECT_THAT(read.warning, HasSubstr(c.records == 3 ? "damaged or cut short after 0.3 s"
                                                       : "damaged or cut short after"));
  }
}

TEST(CaptureFile, WhatIsNotAReadableCaptureIsRefusedWithAReason) {
  const Bytes whole = TwoChunkFile();
  Bytes newer = whole;
  // Byte 8 carries the format number: 3 is newer than the 2 this reader knows, and 0 is damage.
  newer[8] = 3;
  Bytes versionZero = whole;
  versionZero[8] = 0;
  Bytes shortHeaderSize = whole;
  // Byte 10 gives the header's size: 12 is too small to be a header, and 200 reaches past the end
  // of the file.
  shortHeaderSize[10] = 12;
  Bytes longHeader = whole;
  longHeader[10] = 200;  // more header than there is file
  struct Case {
    const char* name;
    Bytes file;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a RizazOvoz capture file"},
      {"text", Bytes{'T', 'i', 'm', 'e', ',', '1', '2', ':', '0', '0'}, "not a RizazOvoz"},
      {"magic only", Bytes(whole.begin(), whole.begin() + 8), "cut short inside its header"},
      {"newer format", newer, "format 3, newer than this program reads (2)"},
      {"format 0", versionZero, "header is damaged"},
      {"header too small", shortHeaderSize, "header is damaged"},
      {"header past the end", longHeader, "cut short inside its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CaptureRead read = ParseCapture(c.file);
    EXPECT_THAT(read.error, HasSubstr(c.error));
    // A refused file keeps no records.
    EXPECT_TRUE(read.capture.records.empty());
  }
}

// Markers lie on the records' time line. A file says format 2 only once it holds one, so a
// program that reads format 1 reads every file without markers and names the format of the
// others; in a file that says 1, a marker record is damage.
TEST(CaptureFile, MarkersReadBackBesideTheRecordsOnlyInTheirFormat) {
  Bytes file;
  AppendCaptureHeader(file, 0);
  // A fresh header says format 1 until a marker is written.
  EXPECT_EQ(file[kCaptureVersionOffset], 1);
  Bytes payload;
  AppendRecord(payload, LineDirection::kSent, 1000, Bytes{0x10, 0x03, 0xED});
  // Marker times add up with the records' times: 1000 + 500 = 1500, + 0 = 1500, and the next
  // record lands at 1500 + 100 = 1600.
  AppendMarkerRecord(payload, 500, "hesitated");
  AppendMarkerRecord(payload, 0, "");
  AppendRecord(payload, LineDirection::kReceived, 100, Bytes{0x10, 0x03, 0xED});
  AppendChunk(file, payload);

  CaptureRead read = ParseCapture(file);
  // In format 1 the marker records are damage, so the chunk holding them is dropped whole, first
  // record included.
  EXPECT_THAT(read.warning, HasSubstr("damaged or cut short"));
  EXPECT_TRUE(read.capture.records.empty());

  file[kCaptureVersionOffset] = 2;
  read = ParseCapture(file);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.warning, "");
  EXPECT_EQ(Records(read.capture),
            (std::vector<Seen>{{1000, LineDirection::kSent, {0x10, 0x03, 0xED}},
                               {1600, LineDirection::kReceived, {0x10, 0x03, 0xED}}}));
  EXPECT_EQ(read.capture.markers,
            (std::vector<CaptureMarker>{{1500, "hesitated"}, {1500, ""}}));
}

TEST(CaptureFile, AMissingFileIsNamedInTheError) {
  const CaptureRead read = ReadCaptureFile("/nonexistent/drive.rzcap");
  EXPECT_THAT(read.error, HasSubstr("cannot open /nonexistent/drive.rzcap"));
}

class CaptureWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/capture-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  // A steady_clock point 5 hours from its epoch; record times are measured from it.
  const std::chrono::steady_clock::time_point start_{std::chrono::hours(5)};
};

TEST_F(CaptureWriterTest, WritesWhatWasRecordedWithTimesSinceTheStart) {
  const std::string path = (folder_ / "drive.rzcap").string();
  std::string error;
  // Create takes the path, the start time in Unix microseconds, the steady start and an error
  // string to fill, and gives a null writer on failure.
  auto writer = CaptureWriter::Create(path, 42, start_, error);
  ASSERT_TRUE(writer) << error;
  writer->Record(LineDirection::kSent, Bytes{1, 2, 3}, start_ + 5ms);
  writer->Record(LineDirection::kReceived, Bytes{1, 2, 3, 4}, start_ + 7ms);
  // A thread that timed its bytes a little earlier than the last record: time never runs back.
  writer->Record(LineDirection::kReceived, Bytes{9}, start_ + 6ms);
  // Being larger than kMaxRecordBytes, this block is written as two records, both at 1 s, giving
  // five records in all.
  const Bytes big(kMaxRecordBytes + 10, 0x55);  // split into records the reader accepts
  writer->Record(LineDirection::kReceived, big, start_ + 1s);
  // Destroying the writer finishes the file before it is read back.
  writer.reset();

  const CaptureRead read = ReadCaptureFile(path);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.warning, "");
  EXPECT_EQ(read.capture.startUnixMicros, 42);
  const std::vector<Seen> seen = Records(read.capture);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], (Seen{5000, LineDirection::kSent, {1, 2, 3}}));
  EXPECT_EQ(seen[1], (Seen{7000, LineDirection::kReceived, {1, 2, 3, 4}}));
  EXPECT_EQ(seen[2], (Seen{7000, LineDirection::kReceived, {9}}));
  EXPECT_EQ(seen[3].bytes.size() + seen[4].bytes.size(), big.size());
  EXPECT_EQ(seen[4].micros, 1'000'000);
}

TEST_F(CaptureWriterTest, AMarkerTurnsTheFileIntoTheMarkersFormat) {
  // Reads the format byte straight from the header, without the reader.
  const auto versionOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[kCaptureHeaderSize] = {};
    in.read(header, sizeof header);
    return static_cast<int>(header[kCaptureVersionOffset]);
  };
  const std::string plain = (folder_ / "plain.rzcap").string();
  const std::string marked = (folder_ / "marked.rzcap").string();
  std::string error;
  auto writer = CaptureWriter::Create(plain, 0, start_, error);
  ASSERT_TRUE(writer) << error;
  writer->Record(LineDirection::kSent, Bytes{1}, start_ + 1ms);
  writer.reset();
  // With no marker the file stays at format 1.
  EXPECT_EQ(versionOf(plain), 1);

  writer = CaptureWriter::Create(marked, 0, start_, error);
  ASSERT_TRUE(writer) << error;
  writer->Record(LineDirection::kSent, Bytes{1}, start_ + 1ms);
  writer->RecordMarker("stalled at the junction", start_ + 2ms);
  writer->Record(LineDirection::kReceived, Bytes{2}, start_ + 3ms);
  writer.reset();
  // One marker raises it to format 2, and the marker at 2 ms reads back as 2000 microseconds.
  EXPECT_EQ(versionOf(marked), 2);
  const CaptureRead read = ReadCaptureFile(marked);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.capture.records.size(), 2u);
  EXPECT_EQ(read.capture.markers,
            (std::vector<CaptureMarker>{{2000, "stalled at the junction"}}));
}

// What was recorded reaches the file within the flush interval while the writer still runs,
// so a crash after that loses nothing of it.
TEST_F(CaptureWriterTest, FlushesWhileRunning) {
  const std::string path = (folder_ / "live.rzcap").string();
  std::string error;
  // The last argument is the flush interval, 20 ms here.
  auto writer = CaptureWriter::Create(path, 0, start_, error, 20ms);
  ASSERT_TRUE(writer) << error;
  writer->Record(LineDirection::kSent, Bytes{0x10, 0x03, 0xED}, start_ + 1ms);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  CaptureRead read;
  // Polls every 5 ms for up to 5 s while the writer is still alive, stopping as soon as a record
  // can be read.
  do {
    std::this_thread::sleep_for(5ms);
    read = ReadCaptureFile(path);
  } while (read.capture.records.empty() && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.capture.records.size(), 1u);
}

TEST_F(CaptureWriterTest, AFileThatCannotBeMadeIsAnError) {
  std::string error;
  const auto writer =
      CaptureWriter::Create((folder_ / "no" / "such" / "x.rzcap").string(), 0, start_, error);
  EXPECT_FALSE(writer);
  EXPECT_THAT(error, HasSubstr("cannot create the capture file"));
}

// An earlier drive's capture under the same name stays as it was.
TEST_F(CaptureWriterTest, NeverReplacesAFile) {
  const std::string path = (folder_ / "drive.rzcap").string();
  // The text written first must still be the file's first line after the refused Create.
  std::ofstream(path) << "last week's drive";
  std::string error;
  EXPECT_FALSE(CaptureWriter::Create(path, 0, start_, error));
  EXPECT_THAT(error, HasSubstr("drive.rzcap exists: a capture never replaces a file"));
  std::ifstream in(path);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "last week's drive");
}

}  // namespace
}  // namespace rizazovoz
