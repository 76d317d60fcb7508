#include "settings/ini_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "settings/whole_file.h"
#include "text/integer_text.h"

namespace rizazovoz {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isComment(std::string_view line) {
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

bool holdsLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool storable(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = trimmed(key);
  return !holdsLineBreak(section) && section.find(']') == std::string_view::npos &&
         !holdsLineBreak(key) && !name.empty() && key.find('=') == std::string_view::npos &&
         !isComment(name) && name.front() != '[' && !holdsLineBreak(value);
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// What one line of the file is. A line that is neither a section header nor a key (a
// comment, a blank line, anything a person wrote that is not a setting) is only kept.
struct LineKind {
  enum { kOther, kSection, kKey } kind = kOther;
  std::string_view name;       // the section's or the key's, blanks around removed
  std::size_t valueBegin = 0;  // kKey: where the value starts in the line, after blanks
  std::string_view value;      // kKey: blanks around removed
};

LineKind classify(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (text.empty() || isComment(text)) return {};
  if (text.front() == '[') {
    // "[Name]"; a header whose "]" is missing still names its section.
    const std::string_view inside = text.substr(1);
    return {LineKind::kSection, trimmed(inside.substr(0, inside.find(']'))), 0, {}};
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) return {};
  std::size_t valueBegin = equals + 1;
  while (valueBegin < line.size() && (line[valueBegin] == ' ' || line[valueBegin] == '\t')) {
    ++valueBegin;
  }
  return {LineKind::kKey, trimmed(line.substr(0, equals)), valueBegin,
          trimmed(line.substr(valueBegin))};
}

}  // namespace

// The file as its lines, each as it was read with its own line end, so that whatever the
// program does not set is written back byte for byte.
struct IniFile::Content {
  struct Line {
    std::string text;  // without the line end
    std::string end;   // "\r\n", "\n", or "" for a last line without one
  };
  std::vector<Line> lines;
  std::string newLineEnd = "\n";  // for lines the program adds: the file's first line end
  // A byte order mark opens the file, not its first line: kept apart, so that positions in
  // the first line are the line's own. One further inside is just bytes of its line.
  std::string byteOrderMark;

  void parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
      byteOrderMark = kByteOrderMark;
      text.remove_prefix(kByteOrderMark.size());
    }
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t lf = text.find('\n', pos);
      if (lf == std::string_view::npos) {
        lines.push_back({std::string(text.substr(pos)), ""});
        break;
      }
      const bool crlf = lf > pos && text[lf - 1] == '\r';
      const std::size_t contentEnd = crlf ? lf - 1 : lf;
      lines.push_back({std::string(text.substr(pos, contentEnd - pos)), crlf ? "\r\n" : "\n"});
      pos = lf + 1;
    }
    if (!lines.empty() && !lines.front().end.empty()) newLineEnd = lines.front().end;
  }

  // The line of the first `key` in a section named `section`, or nothing.
  std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const {
    bool inSection = section.empty();  // keys before any header belong to the section ""
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const LineKind line = classify(lines[i].text);
      if (line.kind == LineKind::kSection) {
        inSection = sameName(line.name, section);
      } else if (line.kind == LineKind::kKey && inSection && sameName(line.name, key)) {
        return i;
      }
    }
    return std::nullopt;
  }

  // Where a new key of `section` goes: after the last key (or the header) of its first
  // block, so that comments that lead into the next section stay with it. Nothing when the
  // section has no header.
  std::optional<std::size_t> endOfSection(std::string_view section) const {
    std::optional<std::size_t> end;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const LineKind line = classify(lines[i].text);
      if (line.kind == LineKind::kSection) {
        if (end) return end;
        if (sameName(line.name, section)) end = i + 1;
      } else if (line.kind == LineKind::kKey && end) {
        end = i + 1;
      }
    }
    return end;
  }

  void insert(std::size_t at, std::vector<std::string> texts) {
    if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = newLineEnd;
    std::vector<Line> added;
    for (std::string& text : texts) added.push_back({std::move(text), newLineEnd});
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }

  void set(std::string_view section, std::string_view key, std::string_view value) {
    if (const std::optional<std::size_t> i = findKey(section, key)) {
      std::string& text = lines[*i].text;
      text = text.substr(0, classify(text).valueBegin) + std::string(value);
      return;
    }
    std::string line = std::string(trimmed(key)) + "=" + std::string(value);
    if (const std::optional<std::size_t> end = endOfSection(section)) {
      insert(*end, {std::move(line)});
      return;
    }
    // A new section after the last setting, before the comments that end the file.
    std::size_t at = lines.size();
    while (at > 0 && classify(lines[at - 1].text).kind == LineKind::kOther) --at;
    std::vector<std::string> added;
    if (at > 0) added.emplace_back();
    added.push_back("[" + std::string(section) + "]");
    added.push_back(std::move(line));
    if (at < lines.size()) added.emplace_back();
    insert(at, std::move(added));
  }

  std::string text() const {
    std::string out = byteOrderMark;
    for (const Line& line : lines) {
      out += line.text;
      out += line.end;
    }
    return out;
  }
};

IniFile::IniFile() : content_(std::make_unique<Content>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile IniFile::fromText(std::string_view text) {
  IniFile file;
  file.content_->parse(text);
  return file;
}

std::optional<std::string> IniFile::load(const std::filesystem::path& path) {
  std::string text;
  std::optional<std::string> error = readWholeFile(path, text);
  *this = fromText(text);
  return error;
}

std::optional<std::string> IniFile::save(const std::filesystem::path& path) const {
  std::string contents;
  try {
    contents = text();
  } catch (const std::bad_alloc&) {
    return "Cannot write " + path.string() + ": out of memory";
  }
  return replaceWholeFile(path, contents);
}

std::string IniFile::text() const { return content_->text(); }

std::optional<std::string> IniFile::getString(std::string_view section,
                                              std::string_view key) const {
  const std::optional<std::size_t> line = content_->findKey(section, trimmed(key));
  if (!line) return std::nullopt;
  return std::string(classify(content_->lines[*line].text).value);
}

std::string IniFile::getString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  return getString(section, key).value_or(std::string(fallback));
}

std::int32_t IniFile::getInteger(std::string_view section, std::string_view key,
                                 std::int32_t fallback) const {
  const std::optional<std::string> text = getString(section, key);
  if (!text) return fallback;
  return parseInteger(*text).value_or(fallback);
}

bool IniFile::getBool(std::string_view section, std::string_view key, bool fallback) const {
  const std::optional<std::string> text = getString(section, key);
  if (!text) return fallback;
  const std::optional<std::int32_t> value = parseInteger(*text);
  return value ? *value != 0 : fallback;
}

bool IniFile::setString(std::string_view section, std::string_view key, std::string_view value) {
  if (!storable(section, key, value)) return false;
  content_->set(section, trimmed(key), value);
  return true;
}

bool IniFile::setInteger(std::string_view section, std::string_view key, std::int32_t value) {
  return setString(section, key, std::to_string(value));
}

bool IniFile::setBool(std::string_view section, std::string_view key, bool value) {
  return setString(section, key, value ? "1" : "0");
}

}  // namespace rizazovoz
