#pragma once
// Saving what a recording left behind when the program crashed, was killed or lost power:
// each journal in a folder that no running recording holds becomes a file of its own,
// "kelvolog-recovered-<date and time of its last row>.csv", cut after its last whole row.
//   RecoveredJournals r = RecoverJournals(folder);  // at start-up
//   for (path : r.files) tell the user; for (text : r.errors) tell the user
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "logger/journal_list.h"

namespace rizazovoz {

inline constexpr std::string_view kRecoveredStem = "kelvolog-recovered";

struct RecoveredJournals {
  std::vector<std::filesystem::path> files;  // the recovered recordings
  std::vector<std::string> errors;           // "Cannot recover PATH: REASON"; left as they are
};

RecoveredJournals RecoverJournals(const std::filesystem::path& folder);

// The same for one journal, named by its path.
RecoveredJournals RecoverJournal(const std::filesystem::path& journal);

// The same for every journal the list names, each recovered in its own folder. The list keeps
// only the journals still on the disk: a running recording's, or one in a folder that cannot
// be reached now (a drive not plugged in), which is tried again next time.
RecoveredJournals RecoverListedJournals(const JournalList& list);

}  // namespace rizazovoz
