/*
 * Parses typed condition text into a ValueCondition and writes a condition back in the same form,
 * so a saved alarm reads as the same condition. Parsing trims the text and takes the first '<' or
 * '>' as the start of the comparison. It then checks the channel name and reads the limit and any
 * "~" band as plain decimal numbers. Each refusal carries the typed text and its reason.
 */
#include "watch/value_condition.h"

#include <charconv>
#include <cmath>

#include "logger/parameter_table.h"

namespace rizazovoz {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A finite decimal number, sign and fraction allowed, nothing else around it.
std::optional<double> DecimalNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  // The fixed format accepts no exponent, so "1e3" is refused. from_chars would also reject a '+',
  // which is why it was removed first.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed);
  // Trailing text such as "105x" leaves end short of the text's end and is refused, and an empty
  // text holds no number.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The shortest fixed-point text that reads back as the same number ("105", "12.5").
std::string ShortestDecimal(double value) {
  // Fixed notation of the largest doubles runs past 300 digits, hence the large buffer. Without a
  // precision, to_chars gives the shortest text that reads back exactly.
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value,
                                          std::chars_format::fixed);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Refused(std::string_view text, const std::string& why) {
  return "\"" + std::string(text) + "\" is no condition: " + why;
}

}  // namespace

ConditionParse ParseCondition(std::string_view typed) {
  ConditionParse result;
  const std::string_view text = Trimmed(typed);
  if (text == "fault") {
    result.condition = ValueCondition{ValueCondition::Kind::kNewFault, {}, 0, std::nullopt};
    return result;
  }
  // The first '<' or '>' ends the name, so a channel name holding either character cannot be
  // written.
  const std::size_t at = text.find_first_of("<>");
  if (at == std::string_view::npos) {
    result.error = Refused(typed,
                           "write a channel, > < >> or <<, and a number (CTS>105), or \"fault\"");
    return result;
  }
  ValueCondition condition;
  const std::string_view name = Trimmed(text.substr(0, at));
  std::string_view rest = text.substr(at);
  // ">>" and "<<" are tried before the single characters, or "RPM>>3000" would read as above and
  // be refused for its limit ">3000".
  if (rest.starts_with(">>")) {
    condition.kind = ValueCondition::Kind::kRisesThrough;
    rest.remove_prefix(2);
  } else if (rest.starts_with("<<")) {
    condition.kind = ValueCondition::Kind::kFallsThrough;
    rest.remove_prefix(2);
  } else {
    condition.kind = rest.front() == '>' ? ValueCondition::Kind::kAbove
                                         : ValueCondition::Kind::kBelow;
    rest.remove_prefix(1);
  }
  if (name.empty()) {
    result.error = Refused(typed, "a channel name must come before the comparison");
    return result;
  }
  // Only a name the logger's channel table knows is accepted, compared as typed apart from the
  // outer blanks.
  if (!Channel(name).Known()) {
    result.error = Refused(typed, "\"" + std::string(name) + "\" is not a channel name");
    return result;
  }
  condition.channel = std::string(name);
  std::string_view limitText = rest;
  const std::size_t tilde = rest.find('~');
  // Everything after the first '~' is the band, and everything between the operator and the '~' is
  // the limit: "CTS>105~3" gives limit 105 and band 3.
  if (tilde != std::string_view::npos) {
    limitText = rest.substr(0, tilde);
    const std::optional<double> band = DecimalNumber(rest.substr(tilde + 1));
    if (!band || *band < 0) {
      result.error = Refused(typed, "after \"~\" comes the hysteresis, a number 0 or above");
      return result;
    }
    condition.hysteresis = band;
  }
  const std::optional<double> limit = DecimalNumber(limitText);
  if (!limit) {
    result.error = Refused(typed, "the limit must be a number, as \"105\" or \"12.5\"");
    return result;
  }
  condition.limit = *limit;
  result.condition = condition;
  return result;
}

std::string ConditionText(const ValueCondition& condition) {
  using Kind = ValueCondition::Kind;
  // A fault condition has no channel or limit, so it is written as the bare word.
  if (condition.kind == Kind::kNewFault) return "fault";
  const char* op = condition.kind == Kind::kAbove          ? ">"
                   : condition.kind == Kind::kBelow        ? "<"
                   : condition.kind == Kind::kRisesThrough ? ">>"
                                                           : "<<";
  // The text is written without blanks; limit 105 with band 3 gives "CTS>105~3", which
  // ParseCondition reads back as the same condition.
  std::string text = condition.channel + op + ShortestDecimal(condition.limit);
  if (condition.hysteresis) text += "~" + ShortestDecimal(*condition.hysteresis);
  return text;
}

}  // namespace rizazovoz
