/*
 * Couples a TriggerWatch with a TriggeredRecording as the logger's RowFilter. Each row's sample
 * goes through the watch, and the watch's verdict goes with the row into the recording, which
 * returns the rows to write. ArmTrigger builds one from the settings, or gives the error text for
 * the user.
 */
#include "watch/armed_trigger.h"

#include <chrono>
#include <utility>

#include "text/number_format.h"

namespace rizazovoz {

ArmedTrigger::ArmedTrigger(ValueCondition condition, TriggerWindow window)
    : watch_(std::move(condition)), recording_(window) {}

std::vector<TimedRow> ArmedTrigger::Offer(TimedRow row, const LiveValues& values) {
  // The watch sees every sample, even while recording or finished. So a level that holds through a
  // whole recording does not fire again after re-arm until it has once not held.
  const bool fired = watch_.Offer(values);
  return recording_.Offer(std::move(row), fired);
}

std::string ArmedTrigger::StateText(char decimalSeparator) const {
  // A recording that is done (without re-arm) still tells when it fired.
  if (recording_.state() != TriggeredRecording::State::kArmed) {
    // Tenths of a second, as the time labels under the graphs show them.
    const std::int64_t tenths = (*recording_.lastTriggerMs() + 50) / 100;
    // This branch is reached only after a trigger, so lastTriggerMs holds a value. For example,
    // 12345 ms rounds to 123 tenths and reads "12.3 s".
    return "Triggered at " + formatInteger(tenths / 10) + decimalSeparator +
           formatInteger(tenths % 10) + " s";
  }
  return "Armed: " + ConditionText(watch_.condition());
}

ArmedTriggerMade ArmTrigger(const TriggerSettings& settings) {
  ArmedTriggerMade made;
  ConditionParse parse = ParseCondition(settings.condition);
  if (!parse.condition) {
    made.error = "Trigger: " + parse.error;
    return made;
  }
  if (parse.condition->hysteresis) {
    made.error = "Trigger: \"" + settings.condition +
                 "\" is no condition: a hysteresis (\"~\") is for alarms, a trigger takes none";
    return made;
  }
  const TriggerWindow window{std::chrono::seconds(settings.preSeconds),
                             std::chrono::seconds(settings.postSeconds), settings.rearm};
  made.filter = std::make_unique<ArmedTrigger>(std::move(*parse.condition), window);
  return made;
}

}  // namespace rizazovoz
