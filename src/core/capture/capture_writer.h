#pragma once
// Writes a capture file (capture/capture_format.h) as the session runs. Record only appends
// to memory, so the link thread never waits on the disk; a writer thread of its own puts what
// was recorded into the file as one chunk at least once a second, and syncs it, so that a
// crash loses at most the last second.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "capture/capture_format.h"
#include "sim/clock.h"

namespace rizazovoz {

class CaptureWriter {
 public:
  // Creates the file and writes its header; nothing and an error text for the user when the
  // file cannot be made or already exists. `start` is the moment record times count from.
  static std::unique_ptr<CaptureWriter> Create(
      const std::string& path, std::int64_t startUnixMicros, Clock::time_point start,
      std::string& error, std::chrono::milliseconds flushEvery = std::chrono::milliseconds(500));
  // Closes the file if Close was not called.
  ~CaptureWriter();
  CaptureWriter(const CaptureWriter&) = delete;
  CaptureWriter& operator=(const CaptureWriter&) = delete;

  // Bytes that crossed the line at `at`. Any thread; never waits on the disk.
  void Record(LineDirection direction, std::span<const std::uint8_t> bytes, Clock::time_point at);
  // A marker the user dropped at `at`, with a note (may be empty). Any thread; never waits.
  // The file's format becomes 2 before its first marker is written.
  void RecordMarker(std::string_view note, Clock::time_point at);
  // The first write failure, empty while all is well.
  std::string error() const;
  // Writes what is left, closes the file and gives the first write failure. Records made
  // after it are dropped. Called by the owner, once or not at all.
  std::string Close();

 private:
  CaptureWriter(int fd, std::string path, Clock::time_point start,
                std::chrono::milliseconds flushEvery);
  void Run();
  void WritePayloads(std::vector<std::vector<std::uint8_t>>& payloads, bool withMarker);
  // The time since the last record for a record at `at`, never below 0; moves lastRecord_.
  std::uint64_t MicrosSinceLast(Clock::time_point at);
  // Room in the chunk being filled for one more record, or it goes to the full ones.
  bool MakeRoom();

  const int fd_;
  const std::string path_;
  const std::chrono::milliseconds flushEvery_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::uint8_t> pending_;            // records of the chunk being filled
  std::vector<std::vector<std::uint8_t>> full_;  // chunk payloads ready to go
  std::chrono::microseconds lastRecord_{0};      // since start
  const Clock::time_point start_;
  bool stop_ = false;
  bool markerPending_ = false;  // a marker has been recorded but the header not yet updated
  bool markedFile_ = false;     // the writer thread's: the header says format 2
  bool closed_ = false;  // the owner's alone
  std::string error_;

  std::thread thread_;  // last: starts once everything above is set up
};

}  // namespace rizazovoz
