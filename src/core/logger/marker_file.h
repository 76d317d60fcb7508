#pragma once
// Markers dropped during a recording ("hesitated now"), kept beside the log in a small file
// named after it ("kelvolog.csv" -> "kelvolog.csv.markers"), so that the log's own format
// stays as spreadsheets and older readers know it:
//   Elapsed Time (ms),Note
//   12400,
//   12900,"hesitated, then stalled"
// The elapsed time is on the log's own time line. A note is quoted as a spreadsheet quotes a
// cell; line breaks in it become blanks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rizazovoz {

struct Marker {
  std::int64_t elapsedMs = 0;
  std::string note;
  bool operator==(const Marker&) const = default;
};

std::filesystem::path MarkerFilePath(const std::filesystem::path& logPath);

// The file's first line, and one marker's line, each with its CR LF.
std::string MarkerFileHeader();
std::string MarkerLine(const Marker& marker);

struct MarkerRead {
  std::vector<Marker> markers;
  int skippedLines = 0;  // lines that are no marker (a torn last line, text for the time)
};

MarkerRead ReadMarkers(std::string_view text);

// The markers of a recording under way, kept on the disk beside its journal so that a crash
// loses none: each marker as it is dropped and again whenever its note changes, the last line
// of each counting.
//   Marker,Elapsed Time (ms),Note
//   0,12400,
//   0,12400,"hesitated"
std::filesystem::path MarkerJournalPath(const std::filesystem::path& journal);
std::string MarkerJournalHeader();
std::string MarkerJournalLine(std::size_t index, const Marker& marker);
// In the order they were dropped; lines cut short or unreadable are left out.
std::vector<Marker> ReadMarkerJournal(std::string_view text);

}  // namespace rizazovoz
