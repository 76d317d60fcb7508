#pragma once
// What an armed recording keeps of the rows the logger makes: each row goes in, and the rows
// to keep come out (none while it waits; the rows from before its trigger when that fires).
// The watch module has the trigger that does this (watch/armed_trigger.h).
#include <string>
#include <vector>

#include "livedata/live_values.h"
#include "logger/timed_row.h"

namespace rizazovoz {

class RowFilter {
 public:
  virtual ~RowFilter() = default;
  // The next row and the values it was made of: the rows to keep now, oldest first.
  virtual std::vector<TimedRow> Offer(TimedRow row, const LiveValues& values) = 0;
  // For the status bar: "Armed: CTS>105", "Triggered at 12.4 s".
  virtual std::string StateText(char decimalSeparator) const = 0;
};

}  // namespace rizazovoz
