/*
 * Keeps a recording's bytes in a locked journal file, written by a thread of its own. The tick's
 * thread collects bytes with Append, and HandOff moves them under the mutex into handedOff_ and
 * counts one more hand-off. WriterLoop takes each batch, writes and fdatasyncs it outside the
 * lock, and then records how many hand-offs are written, which is the number Flush waits for.
 * StopWriter and Remove hand off what is left and join the thread; the destructor leaves the file
 * on the disk, while Remove deletes it.
 */
#include "logger/log_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rizazovoz {

namespace fs = std::filesystem;

namespace {

// The reason of a failed write, or nothing once every byte is written.
std::optional<std::string> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes would loop forever, so it counts as an I/O error; an interrupted write
    // is retried.
    if (written <= 0) return std::strerror(written == 0 ? EIO : errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<LogJournal> LogJournal::Create(const fs::path& folder, std::string_view header,
                                               std::string& error) {
  static std::atomic<unsigned> counter{0};
  // Names join the process id to a counter shared by every journal of the process. A name already
  // taken (EEXIST) moves on to the next number, for at most 100 tries.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path path = folder / (std::string(kJournalPrefix) + std::to_string(::getpid()) + "." +
                              std::to_string(counter++) + std::string(kJournalSuffix));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return nullptr;
    }
    // A recovery in another program may have found the empty file first; it removes it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      // The file just made is left for that recovery to delete, and the next name is tried.
      continue;
    }
    // A journal that could not take its header is deleted, so that it is never recovered as a
    // recording.
    if (std::optional<std::string> failed = WriteAll(fd, header)) {
      ::unlink(path.c_str());
      ::close(fd);
      error = *failed;
      return nullptr;
    }
    return std::unique_ptr<LogJournal>(new LogJournal(std::move(path), fd));
  }
  error = "no free journal name";
  return nullptr;
}

std::unique_ptr<LogJournal> LogJournal::CreateAt(const fs::path& path, std::string_view header,
                                                 std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
  // Unlike Create, there is one try only: an existing file or a lock held elsewhere fails with
  // errno's reason.
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  if (std::optional<std::string> failed = WriteAll(fd, header)) {
    ::unlink(path.c_str());
    ::close(fd);
    error = *failed;
    return nullptr;
  }
  return std::unique_ptr<LogJournal>(new LogJournal(path, fd));
}

LogJournal::LogJournal(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {
  // The writer starts here, after path_ and fd_ are set in the initialiser list.
  writer_ = std::thread([this] { WriterLoop(); });
}

LogJournal::~LogJournal() {
  // After Remove, fd_ is -1 and the writer is already stopped, so there is nothing left to do.
  if (fd_ < 0) return;
  StopWriter();
  ::close(fd_);
}

void LogJournal::Append(std::string_view bytes) { collecting_.append(bytes); }

void LogJournal::HandOff() {
  {
    const std::lock_guard lock(mutex_);
    if (handedOff_.empty()) {
      handedOff_.swap(collecting_);  // the writer's emptied buffer is collected into next
    } else {
      handedOff_.append(collecting_);
    }
    // The count rises with every hand-off, even an empty one, so that Flush has a number to wait
    // for.
    ++handOffs_;
  }
  collecting_.clear();
  wake_.notify_one();
}

void LogJournal::Flush() {
  if (!writer_.joinable()) return;
  HandOff();
  std::unique_lock lock(mutex_);
  // The number is read under the lock after the hand-off, so waiting for it waits for every byte
  // appended before Flush.
  const std::uint64_t awaited = handOffs_;
  written_.wait(lock, [&] { return handOffsWritten_ >= awaited; });
}

std::optional<std::string> LogJournal::Error() const {
  const std::lock_guard lock(mutex_);
  return error_;
}

void LogJournal::Remove() {
  if (fd_ < 0) return;
  StopWriter();
  ::unlink(path_.c_str());  // while still locked, so that no recovery takes it meanwhile
  ::close(fd_);
  fd_ = -1;
}

void LogJournal::StopWriter() {
  if (!writer_.joinable()) return;
  HandOff();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void LogJournal::WriterLoop() {
  std::string batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || handOffsWritten_ < handOffs_; });
    // The writer ends only when it is stopping and every hand-off is written, so bytes handed off
    // by StopWriter still reach the disk.
    if (handOffsWritten_ == handOffs_) return;  // stopping, and everything is written
    batch.swap(handedOff_);
    const std::uint64_t upTo = handOffs_;
    // Once a write has failed, later batches are dropped but still counted as written, so Flush
    // never waits on them forever.
    const bool failedBefore = error_.has_value();
    // The disk is written without the lock held, so HandOff on the tick's thread never waits for
    // it.
    lock.unlock();

    std::optional<std::string> reason;
    if (!failedBefore && !batch.empty()) {
      reason = WriteAll(fd_, batch);
      // fdatasync after each batch puts the bytes on the disk, not only in the cache.
      if (!reason && ::fdatasync(fd_) != 0) reason = std::strerror(errno);
    }
    batch.clear();

    lock.lock();
    // Only the first failure is kept.
    if (reason && !error_) error_ = "Cannot write " + path_.string() + ": " + *reason;
    handOffsWritten_ = upTo;
    written_.notify_all();
  }
}

}  // namespace rizazovoz
