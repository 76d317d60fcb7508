// The settings files under arbitrary contents, closed as the programs close them: every
// setting of the main window and of the logger read and written back.
//
// Checked: read and written without a change, a file is the same bytes; after a close, every
// line of the file is still there in its order (a setting's value may change, nothing else),
// and a byte order mark still opens the file; and a second close changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "settings/ini_file.h"

namespace rizazovoz::fuzz {
namespace {

struct Setting {
  const char* section;
  const char* key;
  bool integer;
};

// What the dashboard and the logger write at every close.
constexpr Setting kSettings[] = {
    {"Form", "Top", true},
    {"Form", "Left", true},
    {"Form", "InitMax", true},
    {"Comms", "BaudRate", false},
    {"Comms", "SampleRate", true},
    {"Display", "TempUnits", false},
    {"Display", "SpeedUnits", false},
    {"Display", "MPGDial", false},
    {"InjFlow", "FlowRate", true},
    {"File", "File Path", false},
    {"Log", "Ch1", false},
    {"Log", "Ch2", false},
    {"Log", "Ch3", false},
    {"Log", "Ch4", false},
    {"Log", "TimeBase", false},
};

std::string Closed(std::string_view text) {
  IniFile file = IniFile::fromText(text);
  for (const Setting& s : kSettings) {
    if (s.integer) {
      file.setInteger(s.section, s.key, file.getInteger(s.section, s.key, 50));
    } else {
      // A value the file holds may be one a line cannot (a NUL byte): refused, kept as it is.
      (void)file.setString(s.section, s.key, file.getString(s.section, s.key, "x"));
    }
  }
  return file.text();
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// A line up to its first "=": what no close may change.
std::string_view Kept(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? line : line.substr(0, equals + 1);
}

}  // namespace
}  // namespace rizazovoz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rizazovoz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(IniFile::fromText(text).text() == text);

  const std::string once = fuzz::Closed(text);
  FUZZ_CHECK(fuzz::Closed(once) == once);

  // A byte order mark opens the file, before whatever the close adds, and is no line's.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  FUZZ_CHECK(text.starts_with(kMark) == std::string_view(once).starts_with(kMark));
  const auto withoutMark = [&](std::string_view all) {
    return all.starts_with(kMark) ? all.substr(kMark.size()) : all;
  };
  const std::vector<std::string_view> written = fuzz::Lines(withoutMark(once));
  std::size_t next = 0;
  for (const std::string_view line : fuzz::Lines(withoutMark(text))) {
    const std::string_view kept = fuzz::Kept(line);
    while (next < written.size() && !written[next].starts_with(kept)) ++next;
    FUZZ_CHECK(next < written.size());
    ++next;
  }
  return 0;
}
