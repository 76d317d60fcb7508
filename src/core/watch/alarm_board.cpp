/*
 * Keeps one AlarmWatch per alarm the user set, with a parallel vector holding the wall-clock time
 * of each alarm's last raise at the same index, and turns each sample's raises and clears into
 * lines for the user. Raises and clears come only from Offer. ChannelInAlarm, anyRaised and
 * StatusText only read the watches' current state.
 */
#include "watch/alarm_board.h"

#include <cstdio>

namespace rizazovoz {
namespace {

std::string NowText(const AlarmWatch& alarm) {
  // A fault alarm's last value is only 1 or 0, so its lines carry no "(now ...)" part.
  if (alarm.condition().kind == ValueCondition::Kind::kNewFault) return {};
  char text[48];
  // %g prints 106 as "106" and 12.5 as "12.5", so the value reads as the user typed the limit.
  std::snprintf(text, sizeof text, " (now %g)", alarm.lastValue());
  return text;
}

std::string ClockText(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

}  // namespace

void AlarmBoard::SetAlarms(const std::vector<ValueCondition>& alarms) {
  watches_.clear();
  for (const ValueCondition& condition : alarms) watches_.emplace_back(condition);
  // Replacing the alarms drops every raised state. raisedWall_ is kept the same length as watches_
  // so StatusText can index both by i.
  raisedWall_.assign(watches_.size(), 0);
}

std::vector<AlarmChange> AlarmBoard::Offer(const LiveValues& values,
                                           std::chrono::steady_clock::time_point now,
                                           std::time_t wallNow) {
  std::vector<AlarmChange> changes;
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    AlarmWatch& alarm = watches_[i];
    const AlarmWatch::Change change = alarm.Offer(values, now);
    if (change == AlarmWatch::Change::kNone) continue;
    const bool raised = change == AlarmWatch::Change::kRaised;
    // Only a raise stamps the wall time. A clear leaves the old stamp, which StatusText never
    // reads because it skips alarms that are not raised.
    if (raised) raisedWall_[i] = wallNow;
    changes.push_back({i, raised,
                       std::string(raised ? "Alarm: " : "Alarm over: ") +
                           ConditionText(alarm.condition()) + NowText(alarm)});
  }
  return changes;
}

bool AlarmBoard::ChannelInAlarm(std::string_view channel) const {
  for (const AlarmWatch& alarm : watches_) {
    if (alarm.raised() && alarm.condition().channel == channel) return true;
  }
  return false;
}

bool AlarmBoard::anyRaised() const {
  for (const AlarmWatch& alarm : watches_) {
    if (alarm.raised()) return true;
  }
  return false;
}

std::string AlarmBoard::StatusText() const {
  std::string text;
  for (std::size_t i = 0; i < watches_.size(); ++i) {
    if (!watches_[i].raised()) continue;
    text += text.empty() ? "Alarm: " : ", ";
    text += ConditionText(watches_[i].condition()) + " since " + ClockText(raisedWall_[i]);
  }
  return text;
}

}  // namespace rizazovoz
