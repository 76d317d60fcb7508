#pragma once
// The alarms the user set, watched together at every sample: what crossed or cleared, which
// channels are in alarm (for their gauges and read-outs), and the status line that says which
// and since when.
//
//   board.SetAlarms(ReadAlarmSettings(file).alarms);
//   each tick: for (change : board.Offer(values, steady_clock::now(), time(nullptr)))
//                if (change.raised) { bell; marker into a recording under way }
//              status = board.StatusText();
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "livedata/live_values.h"
#include "watch/alarm_watch.h"

namespace rizazovoz {

struct AlarmChange {
  std::size_t index;  // in the alarms set
  bool raised;        // false: cleared
  std::string text;   // "Alarm: CTS>105 (now 106)" or "Alarm over: CTS>105 (now 101)"
};

class AlarmBoard {
 public:
  void SetAlarms(const std::vector<ValueCondition>& alarms);
  const std::vector<AlarmWatch>& alarms() const { return watches_; }

  std::vector<AlarmChange> Offer(const LiveValues& values,
                                 std::chrono::steady_clock::time_point now, std::time_t wallNow);

  // Whether an alarm on this channel is raised ("fault" alarms are on no channel).
  bool ChannelInAlarm(std::string_view channel) const;
  bool anyRaised() const;
  // "Alarm: CTS>105 since 14:02:11, Batt Volts*10<120 since 14:03:40"; empty when none is.
  std::string StatusText() const;

 private:
  std::vector<AlarmWatch> watches_;
  std::vector<std::time_t> raisedWall_;
};

}  // namespace rizazovoz
