/*
 * Formats a position as minutes, seconds and tenths, with hours in front from an hour on. Negative
 * times show as 0:00.0, and 3 723 456 789 microseconds gives 1:02:03.4.
 */
#include "capture/replay_time_text.h"

#include <algorithm>
#include <cstdio>

namespace rizazovoz {

std::string ReplayTimeText(std::int64_t micros) {
  const long long tenths = std::max<std::int64_t>(micros, 0) / 100'000;
  const long long seconds = tenths / 10;
  char text[40];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, tenths % 10);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", seconds / 60, seconds % 60, tenths % 10);
  }
  return text;
}

}  // namespace rizazovoz
