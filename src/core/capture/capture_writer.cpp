/*
 * Writes a capture file while the line is in use. Callers on any thread append records under the
 * mutex into a pending payload. A background thread, started by the constructor, takes payloads
 * out, frames them as chunks, writes them and syncs them. A payload is handed over early when it
 * could not fit another record of the largest size, and otherwise at least once every flushEvery.
 * Close stops recording, lets the thread write what remains, closes the file and returns the first
 * error, and that error also stops any further chunks.
 */
#include "capture/capture_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rizazovoz {
namespace {

// Writes all of bytes; the errno text on failure.
std::string WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is simply retried.
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes also ends the loop, so it cannot spin.
    if (written <= 0) return std::strerror(errno);
    // A partial write continues with the bytes not yet written.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace

std::unique_ptr<CaptureWriter> CaptureWriter::Create(const std::string& path,
                                                     std::int64_t startUnixMicros,
                                                     Clock::time_point start, std::string& error,
                                                     std::chrono::milliseconds flushEvery) {
  // Never over an existing file: it may be the only copy of an earlier drive.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    error = path + " exists: a capture never replaces a file, name another";
    return nullptr;
  }
  if (fd < 0) {
    error = "cannot create the capture file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::vector<std::uint8_t> header;
  AppendCaptureHeader(header, startUnixMicros);
  // The header is written before the thread starts; on failure no writer exists and the descriptor
  // is closed here.
  if (std::string reason = WriteAll(fd, header); !reason.empty()) {
    ::close(fd);
    error = "cannot write the capture file " + path + ": " + reason;
    return nullptr;
  }
  return std::unique_ptr<CaptureWriter>(new CaptureWriter(fd, path, start, flushEvery));
}

CaptureWriter::CaptureWriter(int fd, std::string path, Clock::time_point start,
                             std::chrono::milliseconds flushEvery)
    : fd_(fd),
      path_(std::move(path)),
      flushEvery_(flushEvery),
      start_(start),
      thread_(&CaptureWriter::Run, this) {}

CaptureWriter::~CaptureWriter() { Close(); }

// closed_ makes a second Close, such as the destructor's after an explicit one, only return the
// error.
std::string CaptureWriter::Close() {
  if (!closed_) {
    closed_ = true;
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so Record and RecordMarker stop appending, and the thread makes its
      // final pass.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // A close failure is kept only if nothing failed before, so the first error is the one
    // reported.
    if (::close(fd_) != 0) {
      std::lock_guard lock(mutex_);
      if (error_.empty())
        error_ = "cannot write the capture file " + path_ + ": " + std::strerror(errno);
    }
  }
  return error();
}

std::uint64_t CaptureWriter::MicrosSinceLast(Clock::time_point at) {
  // If a record stamped 8 ms comes after one at 10 ms, the delta clamps to 0 and lastRecord_ stays
  // at 10 ms, so the reader's times never decrease.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at - start_);
  // Times never run backwards in the file, whatever order the threads came in.
  const auto delta = std::max(micros - lastRecord_, std::chrono::microseconds::zero());
  lastRecord_ += delta;
  return static_cast<std::uint64_t>(delta.count());
}

bool CaptureWriter::MakeRoom() {
  // Leaves room for one more record of the largest size: 4096 bytes, two 9-byte varints and the
  // kind byte. A payload therefore never exceeds kMaxChunkPayload.
  if (pending_.size() + kMaxRecordBytes + 2 * kMaxVarintBytes + 1 <= kMaxChunkPayload) {
    return false;
  }
  full_.push_back(std::move(pending_));
  // A moved-from vector is in no promised state, so it is cleared before reuse.
  pending_.clear();
  return true;
}

void CaptureWriter::Record(LineDirection direction, std::span<const std::uint8_t> bytes,
                           Clock::time_point at) {
  bool wakeWriter = false;
  {
    std::lock_guard lock(mutex_);
    // After Close has begun, records are dropped.
    if (stop_) return;
    while (!bytes.empty()) {
      // A long run of bytes is split into records of at most 4096 bytes, all with the same time:
      // the first gets the delta and the rest get 0.
      const auto part = bytes.first(std::min(bytes.size(), kMaxRecordBytes));
      bytes = bytes.subspan(part.size());
      const std::uint64_t delta = MicrosSinceLast(at);
      wakeWriter = MakeRoom() || wakeWriter;
      AppendRecord(pending_, direction, delta, part);
    }
  }
  // The writer is notified after the lock is released, so it can take the mutex at once.
  if (wakeWriter) wake_.notify_all();
}

void CaptureWriter::RecordMarker(std::string_view note, Clock::time_point at) {
  bool wakeWriter = false;
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    const std::uint64_t delta = MicrosSinceLast(at);
    wakeWriter = MakeRoom();
    AppendMarkerRecord(pending_, delta, note);
    // Tells the writer that the next batch holds a marker and needs the header's version raised
    // first.
    markerPending_ = true;
  }
  if (wakeWriter) wake_.notify_all();
}

std::string CaptureWriter::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void CaptureWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Read before writing: after stop the loop still makes one pass that drains pending_, then
    // returns.
    const bool stopping = stop_;
    if (!pending_.empty()) {
      full_.push_back(std::move(pending_));
      pending_.clear();
    }
    std::vector<std::vector<std::uint8_t>> payloads;
    payloads.swap(full_);
    const bool withMarker = std::exchange(markerPending_, false);
    // File I/O runs without the lock, so callers of Record are never held up by the disk.
    lock.unlock();
    WritePayloads(payloads, withMarker);
    lock.lock();
    if (stopping) return;
    // Wakes early for stop or a full payload; otherwise the timeout flushes whatever is pending.
    wake_.wait_for(lock, flushEvery_, [&] { return stop_ || !full_.empty(); });
  }
}

void CaptureWriter::WritePayloads(std::vector<std::vector<std::uint8_t>>& payloads,
                                  bool withMarker) {
  if (payloads.empty()) return;
  {
    std::lock_guard lock(mutex_);
    // Nothing is written after a failed chunk.
    if (!error_.empty()) return;  // a chunk after a broken one could never be read back
  }
  std::string reason;
  if (withMarker && !markedFile_) {
    // The header first: a reader of format 1 must never meet a marker in a file that says 1.
    const std::uint8_t version[2] = {kCaptureVersion & 0xFF, kCaptureVersion >> 8};
    // pwrite leaves the file offset that write appends at unchanged.
    if (::pwrite(fd_, version, sizeof version, kCaptureVersionOffset) != sizeof version) {
      reason = std::strerror(errno);
    }
    // Set even when the write failed; in that case reason skips the chunks and becomes the error.
    markedFile_ = true;
  }
  std::vector<std::uint8_t> chunks;
  for (const auto& payload : payloads) AppendChunk(chunks, payload);
  if (reason.empty()) reason = WriteAll(fd_, chunks);
  // Syncing after each batch keeps everything up to the last flush on disk through a power loss.
  if (reason.empty() && ::fdatasync(fd_) != 0) reason = std::strerror(errno);
  if (!reason.empty()) {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = "cannot write the capture file " + path_ + ": " + reason;
  }
}

}  // namespace rizazovoz
