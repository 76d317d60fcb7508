#pragma once
// The logger's armed recording: a trigger condition watched on every sample, the rows of the
// last seconds before it kept in memory, and from its firing the rows up to the seconds after.
//   ArmedTriggerMade made = ArmTrigger(settings.trigger);
//   if (!made.filter) refuse(made.error);   else logger.Start(dateTime, std::move(made.filter));
#include <memory>
#include <string>
#include <vector>

#include "logger/logger_settings.h"
#include "logger/row_filter.h"
#include "watch/trigger_watch.h"
#include "watch/triggered_recording.h"

namespace rizazovoz {

class ArmedTrigger final : public RowFilter {
 public:
  ArmedTrigger(ValueCondition condition, TriggerWindow window);

  std::vector<TimedRow> Offer(TimedRow row, const LiveValues& values) override;
  std::string StateText(char decimalSeparator) const override;

  const TriggeredRecording& recording() const { return recording_; }

 private:
  TriggerWatch watch_;
  TriggeredRecording recording_;
};

struct ArmedTriggerMade {
  std::unique_ptr<ArmedTrigger> filter;  // null when the condition is no condition
  std::string error;                     // "Trigger 'CTS>>': ..." for the user
};

ArmedTriggerMade ArmTrigger(const TriggerSettings& settings);

}  // namespace rizazovoz
