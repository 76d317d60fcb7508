/*
 * Builds the message for a logger channel that will not follow the engine, with the wording chosen
 * by the channel's source; for an unknown name it also looks for a table name that differs only in
 * letter case.
 */
#include "logger/channel_warning.h"

#include <algorithm>

#include "ecudefs/data_defs.h"

namespace rizazovoz {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Folding is ASCII only: just A to Z are lowered. The four-iterator std::equal returns false
  // when the lengths differ.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::string ChannelWarning(std::string_view name, ChannelSource source, std::string_view identity) {
  switch (source) {
    case ChannelSource::kRead:
      return {};
    case ChannelSource::kNotProvided:
      return "ECU " + std::string(identity) + " does not provide " + Quoted(name) +
             ": its column will not follow the engine";
    case ChannelSource::kNotComputed:
      return Quoted(name) +
             " is worked out only while the economy dial shows MPG: its column will hold 0";
    case ChannelSource::kUnknownName:
      // An unknown name leaves the switch, as would any source value the cases do not list, and
      // gets the text below.
      break;
  }
  std::string text = Quoted(name) + " is not a channel name: its column will hold 0";
  if (const std::string_view other = SameNameOtherCase(name); !other.empty()) {
    text += " (names match letter case: " + Quoted(other) + "?)";
  }
  return text;
}

// Returns the first table name that is equal when case is ignored, an exact match included, or an
// empty view when none matches.
std::string_view SameNameOtherCase(std::string_view name) {
  for (const std::string_view known : ParameterNames()) {
    if (EqualIgnoringCase(known, name)) return known;
  }
  return {};
}

std::string KnownChannelNamesText() {
  std::string text;
  // Each table name gets a comma after it, so the address range ends the list with no trailing
  // comma.
  for (const std::string_view name : ParameterNames()) text.append(name).append(", ");
  return text + "Address0 ... Address" + std::to_string(kSlotCount - 1);
}

}  // namespace rizazovoz
