#pragma once
// The journals of the recordings under way, listed in the program's own folder, so that the
// journal of a crashed recording is found wherever it lies: also in a folder the user has
// since left for another. One absolute path a line; every change is made under a lock on the
// list, so that two programs running at once keep each other's lines.
//   JournalList list;                         // bin/kelvolog.journals
//   list.Add(journal.Path()); ... list.Remove(journal.Path());
//   for (path : list.Read()) recover it
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rizazovoz {

// Relative to the working directory, beside the settings files.
inline const std::filesystem::path kJournalListPath = "bin/kelvolog.journals";

class JournalList {
 public:
  explicit JournalList(std::filesystem::path file = kJournalListPath) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }

  // Lists the journal (its folder made when missing). "Cannot list PATH: REASON" on failure.
  std::optional<std::string> Add(const std::filesystem::path& journal) const;
  // Takes every line naming the journal out of the list; a missing list is no error.
  std::optional<std::string> Remove(const std::filesystem::path& journal) const;
  // The listed journals, in the order they were added; none when there is no list.
  std::vector<std::filesystem::path> Read() const;

 private:
  std::filesystem::path file_;
};

}  // namespace rizazovoz
