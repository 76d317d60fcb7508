/*
 * Keeps the list file of journal paths under an exclusive flock. Each of Add, Remove and Read
 * opens the file, locks it, reads it whole and closes it, so one lock covers a whole
 * read-and-change.
 */
#include "logger/journal_list.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rizazovoz {

namespace fs = std::filesystem;

namespace {

// The list file, open and locked; closed (and so unlocked) with it.
class LockedList {
 public:
  // Opens with close-on-exec and mode 0644 when creating, then blocks until the exclusive lock is
  // held. If locking fails, the descriptor is closed and fd() reports -1, just as after a failed
  // open.
  LockedList(const fs::path& file, int flags) {
    fd_ = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~LockedList() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedList(const LockedList&) = delete;
  LockedList& operator=(const LockedList&) = delete;

  int fd() const { return fd_; }

  // pread reads from an explicit offset, so the descriptor's own position stays at 0, which Remove
  // relies on when it writes after truncating. Interrupted reads are retried, and end of file ends
  // the loop.
  bool ReadAll(std::string& text) const {
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) return true;
      text.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
  }

 private:
  int fd_ = -1;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Splits on newlines, dropping empty lines and keeping a final line that has no newline.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();  // cut short by a crash: still a path
    if (end > pos) lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

}  // namespace

std::optional<std::string> JournalList::Add(const fs::path& journal) const {
  const auto failure = [this](int error) {
    return "Cannot list " + file_.string() + ": " + std::strerror(error);
  };
  std::error_code ignored;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);
  // O_APPEND puts every write at the end of the file, whatever has been read.
  const LockedList list(file_, O_RDWR | O_CREAT | O_APPEND);
  if (list.fd() < 0) return failure(errno);
  // A line cut short by a crash gets its end first, so that the new path is a line of its own.
  std::string text;
  if (!list.ReadAll(text)) return failure(errno);
  const std::string line = (text.empty() || text.back() == '\n' ? "" : "\n") +
                           fs::absolute(journal, ignored).string() + "\n";
  // fsync makes the entry reach the disk before Add reports success.
  if (!WriteAll(list.fd(), line) || ::fsync(list.fd()) != 0) return failure(errno);
  return std::nullopt;
}

std::optional<std::string> JournalList::Remove(const fs::path& journal) const {
  const auto failure = [this](int error) {
    return "Cannot list " + file_.string() + ": " + std::strerror(error);
  };
  const LockedList list(file_, O_RDWR);
  // Without O_CREAT, a missing list fails with ENOENT, which counts as nothing to remove.
  if (list.fd() < 0) return errno == ENOENT ? std::nullopt : std::optional(failure(errno));
  std::string text;
  if (!list.ReadAll(text)) return failure(errno);
  std::error_code ignored;
  // Lines are matched by exact text against the journal's absolute path.
  const std::string gone = fs::absolute(journal, ignored).string();
  std::string kept;
  for (const std::string& line : LinesOf(text)) {
    if (line != gone) kept += line + "\n";
  }
  // Equal sizes mean no line was dropped, and the file is left as it is.
  if (kept.size() == text.size()) return std::nullopt;
  if (::ftruncate(list.fd(), 0) != 0 || !WriteAll(list.fd(), kept) || ::fsync(list.fd()) != 0) {
    return failure(errno);
  }
  return std::nullopt;
}

std::vector<fs::path> JournalList::Read() const {
  const LockedList list(file_, O_RDONLY);
  std::string text;
  if (list.fd() < 0 || !list.ReadAll(text)) return {};
  std::vector<fs::path> journals;
  for (const std::string& line : LinesOf(text)) {
    // A path listed twice is returned once, at its first place.
    if (std::find(journals.begin(), journals.end(), fs::path(line)) == journals.end()) {
      journals.emplace_back(line);
    }
  }
  return journals;
}

}  // namespace rizazovoz
