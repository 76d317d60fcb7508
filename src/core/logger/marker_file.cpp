/*
 * Writes and reads two line formats for markers: the markers file, one "ms,note" line per marker
 * under a header, and the marker journal, where each such line is prefixed by the marker's index.
 * MarkerLine quotes a non-empty note through Quoted. ReadMarkers splits text at line feeds and
 * parses each line's time with from_chars and its note with Unquoted, counting the lines it cannot
 * read. ReadMarkerJournal reads the index, passes the rest of each line to ReadMarkers, and keeps
 * the last marker per index.
 */
#include "logger/marker_file.h"

#include <charconv>
#include <map>

namespace rizazovoz {
namespace {

constexpr std::string_view kHeader = "Elapsed Time (ms),Note";

// Inner quotes are doubled and CR or LF become blanks, so a note never splits its line: he said
// "go" becomes "he said ""go""".
std::string Quoted(std::string_view note) {
  std::string cell = "\"";
  for (const char ch : note) {
    if (ch == '"') {
      cell += "\"\"";
    } else if (ch == '\r' || ch == '\n') {
      cell += ' ';
    } else {
      cell += ch;
    }
  }
  return cell + "\"";
}

// A note's cell as written: bare, or quoted with doubled quotes inside. False when a quoted
// cell does not end where the line does.
bool Unquoted(std::string_view cell, std::string& note) {
  note.clear();
  // A bare cell is taken whole, commas included, because ReadMarkers splits only at the first
  // comma.
  if (!cell.starts_with('"')) {
    note = cell;
    return true;
  }
  for (std::size_t i = 1; i < cell.size(); ++i) {
    if (cell[i] != '"') {
      note += cell[i];
    } else if (i + 1 < cell.size() && cell[i + 1] == '"') {
      note += '"';
      ++i;
    } else {
      // A lone quote closes the cell and must be its last character: "a"b fails.
      return i + 1 == cell.size();
    }
  }
  // The opening quote was never closed, as in "abc.
  return false;
}

}  // namespace

// Appends to the whole name rather than replacing the extension.
std::filesystem::path MarkerFilePath(const std::filesystem::path& logPath) {
  std::filesystem::path path = logPath;
  path += ".markers";
  return path;
}

std::string MarkerFileHeader() { return std::string(kHeader) + "\r\n"; }

std::string MarkerLine(const Marker& marker) {
  std::string line = std::to_string(marker.elapsedMs) + ",";
  // An empty note leaves nothing after the comma: "12400,".
  if (!marker.note.empty()) line += Quoted(marker.note);
  return line + "\r\n";
}

MarkerRead ReadMarkers(std::string_view text) {
  MarkerRead read;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const bool whole = end != std::string_view::npos;
    std::string_view line = text.substr(0, whole ? end : text.size());
    text.remove_prefix(whole ? end + 1 : text.size());
    // Both LF and CR LF line ends are accepted.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (first) {
      first = false;
      if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
      // Only the first line may be the header, with or without the three prefix bytes stripped
      // above; any other first line is read as a marker.
      if (line == kHeader) continue;
    }
    // A blank line with its line end is passed over without counting as skipped.
    if (line.empty() && whole) continue;
    const std::size_t comma = line.find(',');
    Marker marker;
    // Without a comma the whole line is the time, and the empty cell gives an empty note.
    const std::string_view time = line.substr(0, comma);
    const auto [next, error] =
        std::from_chars(time.data(), time.data() + time.size(), marker.elapsedMs);
    // The time must fill everything before the comma: "12a," and " 12," fail, while "-5" is
    // accepted.
    const bool timeRead =
        !time.empty() && error == std::errc() && next == time.data() + time.size();
    const std::string_view cell =
        comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    // A last line without its line end was cut off while being written.
    if (!whole || !timeRead || !Unquoted(cell, marker.note)) {
      ++read.skippedLines;
      continue;
    }
    read.markers.push_back(std::move(marker));
  }
  return read;
}

std::filesystem::path MarkerJournalPath(const std::filesystem::path& journal) {
  std::filesystem::path path = journal;
  path += ".markers";
  return path;
}

std::string MarkerJournalHeader() { return "Marker," + MarkerFileHeader(); }

// Index 0 and 12400 with "hesitated" give 0,12400,"hesitated" and CR LF.
std::string MarkerJournalLine(std::size_t index, const Marker& marker) {
  return std::to_string(index) + "," + MarkerLine(marker);
}

std::vector<Marker> ReadMarkerJournal(std::string_view text) {
  std::map<std::size_t, Marker> latest;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // cut short by the crash
    // The line keeps its '\n', so ReadMarkers sees it as whole and not as cut off.
    const std::string_view line = text.substr(0, end + 1);
    text.remove_prefix(end + 1);
    std::size_t index = 0;
    const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), index);
    // The index must be followed directly by a comma; the header line fails here and is passed
    // over.
    if (error != std::errc() || next == line.data() + line.size() || *next != ',') continue;
    const MarkerRead one = ReadMarkers(line.substr(static_cast<std::size_t>(next - line.data()) + 1));
    // A later line for the same index replaces an earlier one, so the last note written wins.
    if (one.markers.size() == 1) latest[index] = one.markers.front();
  }
  std::vector<Marker> markers;
  // The map hands markers back in ascending index order.
  for (auto& [index, marker] : latest) markers.push_back(std::move(marker));
  return markers;
}

}  // namespace rizazovoz
