/*
 * Writes CSV rows to a named file, to standard output ("-"), or to a new file named from the local
 * time. The constructor only picks the name. Refusal checks a named path up front, Begin opens the
 * file and writes the header, and Write appends rows. Sync and Close flush data to disk for
 * regular files only. The first failure is kept in error_, and every later call returns it without
 * touching the file.
 */
#include "logger/row_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace rizazovoz {

namespace {

// 0 once every byte is written, else the reason (errno).
int WriteAll(int fd, std::string_view bytes) {
  // write may take fewer bytes than given, so it is retried on the rest; EINTR retries, and a zero
  // return counts as EIO so the loop cannot spin.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string DatedStem(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char stem[64];
  std::strftime(stem, sizeof stem, "rizazovoz-log-%Y%m%d-%H%M%S", &local);
  return stem;
}

std::string DatedName(const std::string& stem, int n) {
  // n 1 gives stem.csv, n 3 gives stem-3.csv.
  return stem + (n > 1 ? "-" + std::to_string(n) : "") + ".csv";
}

}  // namespace

RowFile::RowFile(std::string out, bool overwrite, std::time_t now)
    : out_(std::move(out)), overwrite_(overwrite) {
  if (out_ == "-") {
    name_ = "standard output";
  } else if (out_.empty()) {
    // A first name only; Begin may add "-2", "-3" and so on.
    name_ = DatedName(DatedStem(now), 1);
  } else {
    name_ = out_;
  }
}

RowFile::~RowFile() { Close(); }

std::optional<std::string> RowFile::Refusal() const {
  if (out_ == "-" || out_.empty()) return std::nullopt;
  struct stat status {};
  // A path that does not exist yet is no refusal; devices and pipes pass too.
  if (::stat(out_.c_str(), &status) != 0) return std::nullopt;
  if (S_ISDIR(status.st_mode)) return out_ + " is a folder, not a file";
  if (S_ISREG(status.st_mode) && !overwrite_) {
    return out_ + " exists and is left as it is (--overwrite replaces it)";
  }
  return std::nullopt;
}

std::optional<std::string> RowFile::Begin(std::string_view header) {
  // A second Begin, or one after a failure, returns the kept state without opening anything.
  if (error_ || fd_ >= 0) return error_;
  // O_EXCL makes the open fail with EEXIST instead of opening a file that already exists.
  constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  bool made = false;
  if (out_ == "-") {
    fd_ = STDOUT_FILENO;
  } else if (out_.empty()) {
    // A new file, never one that exists: "-2", "-3" ... when the name is taken.
    const std::string stem = name_.substr(0, name_.size() - 4);
    // Up to 99 names are tried, and any error other than EEXIST ends the search.
    for (int n = 1; n < 100 && fd_ < 0; ++n) {
      name_ = DatedName(stem, n);
      fd_ = ::open(name_.c_str(), kNew, 0644);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    // Only a file made by this call is unlinked when its header fails.
    made = fd_ >= 0;
  } else if (overwrite_) {
    fd_ = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else {
    fd_ = ::open(out_.c_str(), kNew, 0644);
    made = fd_ >= 0;
    struct stat status {};
    if (fd_ < 0 && errno == EEXIST && ::stat(out_.c_str(), &status) == 0) {
      if (S_ISREG(status.st_mode)) {  // made by someone else since the run started
        error_ = "cannot write " + name_ + ": it exists now and is left as it is";
        return error_;
      }
      fd_ = ::open(out_.c_str(), O_WRONLY | O_CLOEXEC);  // a device or a pipe
    }
  }
  if (fd_ < 0) return Failed(errno);
  ownFile_ = fd_ != STDOUT_FILENO;
  struct stat status {};
  // regular_ gates truncation and fdatasync, which standard output and devices skip.
  regular_ = ownFile_ && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  if (const int error = WriteAll(fd_, header)) {
    if (made) ::unlink(name_.c_str());
    Failed(error);
    Close();
    return error_;
  }
  // whole_ counts the bytes of complete content, starting with the header.
  whole_ = static_cast<std::int64_t>(header.size());
  return std::nullopt;
}

std::optional<std::string> RowFile::Write(std::string_view row) {
  if (error_ || fd_ < 0) return error_;
  if (const int error = WriteAll(fd_, row)) {
    // A part of the row may have gone: the file ends with the last whole row again.
    if (regular_) (void)::ftruncate(fd_, static_cast<off_t>(whole_));
    return Failed(error);
  }
  whole_ += static_cast<std::int64_t>(row.size());
  ++rows_;
  return std::nullopt;
}

std::optional<std::string> RowFile::Sync() {
  if (error_ || !regular_) return error_;
  if (::fdatasync(fd_) != 0) return Failed(errno);
  return std::nullopt;
}

std::optional<std::string> RowFile::Close() {
  if (fd_ < 0) return error_;
  // The data is synced only while there is no error, and a close failure is recorded only if it is
  // the first. fd_ -1 makes the destructor's Close a no-op.
  if (regular_ && !error_ && ::fdatasync(fd_) != 0) Failed(errno);
  if (ownFile_ && ::close(fd_) != 0 && !error_) Failed(errno);
  fd_ = -1;
  return error_;
}

std::optional<std::string> RowFile::Failed(int error) {
  // Later errors never replace the first message.
  if (!error_) error_ = "cannot write " + name_ + ": " + std::strerror(error);
  return error_;
}

}  // namespace rizazovoz
