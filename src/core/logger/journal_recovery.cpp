/*
 * Turns journals left on the disk by recordings that ended without saving into recovered CSV
 * files. RecoverJournals scans a folder for journal names, RecoverJournal takes one path and
 * RecoverListedJournals walks a JournalList, and all three pass each journal to Recover. Recover
 * locks the journal, cuts it after its last whole row, syncs it and renames it to a reserved
 * recovered name, then turns its markers journal into a markers file. A journal that another
 * holder keeps locked is skipped with no message, so a running recording is left untouched. Each
 * failure becomes one message in the result, and the other journals are still tried.
 */
#include "logger/journal_recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "logger/dated_name.h"
#include "logger/log_journal.h"
#include "logger/marker_file.h"
#include "logger/marker_sidecar.h"
#include "settings/whole_file.h"

namespace rizazovoz {

namespace fs = std::filesystem;

namespace {

bool IsJournalName(const std::string& name) {
  // The name must be longer than prefix and suffix together, so a name made only of the two, with
  // nothing between them, is not taken.
  return name.size() > kJournalPrefix.size() + kJournalSuffix.size() &&
         name.starts_with(kJournalPrefix) && name.ends_with(kJournalSuffix);
}

// The length up to the last CR LF: a row cut short by the crash is left out.
std::optional<off_t> WholeRowsLength(int fd, off_t size) {
  constexpr off_t kChunk = 65536;
  std::string chunk;
  for (off_t end = size; end > 0;) {
    const off_t begin = std::max<off_t>(0, end - kChunk);
    // The read covers the chunk plus the byte after it, so a CR that ends one chunk is still found
    // together with the LF that begins the next.
    chunk.resize(static_cast<std::size_t>(end - begin) + 1);  // one byte of overlap
    const off_t readFrom = begin;
    const std::size_t wanted = static_cast<std::size_t>(std::min(end + 1, size) - readFrom);
    const ssize_t got = ::pread(fd, chunk.data(), wanted, readFrom);
    // errno is left as pread set it, and the caller reports it.
    if (got < 0) return std::nullopt;
    chunk.resize(static_cast<std::size_t>(got));
    const std::size_t lf = chunk.rfind("\r\n");
    // Example: in a 100-byte journal whose last CR LF sits at offsets 80 and 81, 82 bytes are
    // kept, and the 18 after them are a row cut short.
    if (lf != std::string::npos) return readFrom + static_cast<off_t>(lf) + 2;
    end = begin;
  }
  // No CR LF anywhere means not even the first header line is whole, so the caller deletes the
  // file.
  return 0;
}

// The markers journal beside `journal`, if there is one, becomes the markers file of the
// recording recovered as `recovered`.
std::optional<std::string> RecoverMarkers(const fs::path& journal, const fs::path& recovered) {
  const fs::path markersJournal = MarkerJournalPath(journal);
  std::string text;
  if (std::optional<std::string> error = readWholeFile(markersJournal, text)) {
    std::error_code missing;
    // A failed read of a file that is not there is the usual case of a recording without markers,
    // not an error.
    if (!fs::exists(markersJournal, missing)) return std::nullopt;
    return "Cannot recover the markers of " + recovered.string() + ": " + *error;
  }
  const std::vector<Marker> markers = ReadMarkerJournal(text);
  // With no markers, no markers file is written, but the markers journal is still deleted.
  if (!markers.empty()) {
    if (std::optional<std::string> error = WriteMarkerSidecar(recovered, markers, std::nullopt)) {
      return error;
    }
  }
  ::unlink(markersJournal.c_str());
  return std::nullopt;
}

struct Outcome {
  std::optional<fs::path> file;
  std::optional<std::string> error;
};

Outcome Recover(const fs::path& journal) {
  const auto failure = [&journal](int error) {
    return Outcome{std::nullopt,
                   "Cannot recover " + journal.string() + ": " + std::strerror(error)};
  };
  // O_NOFOLLOW makes the open fail on a symbolic link, so the truncate and rename below act only
  // on the file itself. A journal that has gone since the scan (ENOENT) is not a failure.
  const int fd = ::open(journal.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Outcome{} : failure(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // a running recording's
    return errno == EWOULDBLOCK ? Outcome{} : failure(errno);
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) return failure(errno);
  // Anything but a regular file is left alone, with no message.
  if (!S_ISREG(status.st_mode)) return {};

  const std::optional<off_t> keep = WholeRowsLength(fd, status.st_size);
  if (!keep) return failure(errno);
  if (*keep == 0) {  // not even a header line: nothing was recorded
    if (::unlink(journal.c_str()) != 0) return failure(errno);
    return {};
  }
  // The file is truncated only when a partial row follows the last CR LF. The fsync puts the cut
  // and the rows on the disk before the rename.
  if (*keep < status.st_size && ::ftruncate(fd, *keep) != 0) return failure(errno);
  if (::fsync(fd) != 0) return failure(errno);

  std::string reason;
  // The recovered name carries the journal's last modification time, which is when it was last
  // written.
  const std::optional<fs::path> name =
      ReserveName(journal.parent_path(), kRecoveredStem, LocalStamp(status.st_mtime), reason);
  if (!name) return {std::nullopt, "Cannot recover " + journal.string() + ": " + reason};
  // The fd, and with it the lock, stays open through the rename until Closer runs. A failed rename
  // gives the reserved name up again.
  if (::rename(journal.c_str(), name->c_str()) != 0) {
    const int error = errno;
    ::unlink(name->c_str());
    return failure(error);
  }
  // The markers journal is found from the journal's old path, as the recording named it. A markers
  // failure leaves the rows recovered and only adds its message.
  return {name, RecoverMarkers(journal, *name)};
}

}  // namespace

RecoveredJournals RecoverJournals(const fs::path& folder) {
  RecoveredJournals result;
  std::error_code error;
  std::vector<fs::path> journals;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (IsJournalName(it->path().filename().string())) journals.push_back(it->path());
  }
  // A missing folder is not reported, since there is then nothing to recover.
  if (error && error != std::errc::no_such_file_or_directory) {
    result.errors.push_back("Cannot recover recordings in " + folder.string() + ": " +
                            error.message());
  }
  // Sorting makes the journals recovered, and listed in the result, in path order rather than in
  // directory order.
  std::sort(journals.begin(), journals.end());
  for (const fs::path& journal : journals) {
    Outcome outcome = Recover(journal);
    if (outcome.file) result.files.push_back(std::move(*outcome.file));
    if (outcome.error) result.errors.push_back(std::move(*outcome.error));
  }
  return result;
}

RecoveredJournals RecoverJournal(const fs::path& journal) {
  RecoveredJournals result;
  Outcome outcome = Recover(journal);
  if (outcome.file) result.files.push_back(std::move(*outcome.file));
  if (outcome.error) result.errors.push_back(std::move(*outcome.error));
  return result;
}

RecoveredJournals RecoverListedJournals(const JournalList& list) {
  RecoveredJournals result;
  for (const fs::path& journal : list.Read()) {
    std::error_code error;
    // A journal whose folder cannot be reached is not tried and stays in the list.
    if (!fs::is_directory(journal.parent_path(), error)) {
      result.errors.push_back("Cannot recover " + journal.string() +
                              ": its folder cannot be reached; it is looked for again at the "
                              "next start");
      continue;
    }
    RecoveredJournals one = RecoverJournal(journal);
    result.files.insert(result.files.end(), one.files.begin(), one.files.end());
    result.errors.insert(result.errors.end(), one.errors.begin(), one.errors.end());
    // Only a journal no longer on the disk, recovered or deleted, leaves the list, so one held by
    // a running recording stays listed. symlink_status looks at the name itself, not at what a
    // link points to.
    if (!fs::exists(fs::symlink_status(journal, error))) {
      if (std::optional<std::string> unlisted = list.Remove(journal)) {
        result.errors.push_back(std::move(*unlisted));
      }
    }
  }
  return result;
}

}  // namespace rizazovoz
