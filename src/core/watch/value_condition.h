#pragma once
// A condition on a logger channel, as a user types it for a trigger or an alarm:
//   "CTS>105"            above: holds while the channel's value is above 105
//   "Batt Volts*10<120"  below
//   "RPM>>3000"          rises through: the value was at or below 3000 and is now above
//   "RPM<<600"           falls through: the value was at or above 600 and is now below
//   "fault"              a current fault bit appears that was not set before
// The channel is one of the logger's channel names (letter case included, blanks inside the
// name kept, blanks around it and around the number ignored); its value is the one its log
// cell holds. An alarm may add its hysteresis after "~": "CTS>105~3" clears at or below 102.
#include <optional>
#include <string>
#include <string_view>

namespace rizazovoz {

struct ValueCondition {
  enum class Kind { kAbove, kBelow, kRisesThrough, kFallsThrough, kNewFault };
  Kind kind = Kind::kAbove;
  std::string channel;  // empty for kNewFault
  double limit = 0;
  std::optional<double> hysteresis;  // as typed after "~"; only alarms take one

  bool operator==(const ValueCondition&) const = default;
};

struct ConditionParse {
  std::optional<ValueCondition> condition;
  std::string error;  // why the text is no condition; empty when it is one
};

// Parses what the user typed. The reason for a refusal names what was wrong with it.
ConditionParse ParseCondition(std::string_view text);

// The condition written as ParseCondition reads it back.
std::string ConditionText(const ValueCondition& condition);

}  // namespace rizazovoz
