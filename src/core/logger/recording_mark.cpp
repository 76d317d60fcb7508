#include "logger/recording_mark.h"

#include <cstdio>

namespace rizazovoz {

std::string RecordingMarkText(std::chrono::seconds elapsed) {
  // A clock set back under the recording does not make it run backwards.
  const long long total = elapsed.count() < 0 ? 0 : static_cast<long long>(elapsed.count());
  const long long hours = total / 3600;
  const long long minutes = total / 60 % 60;
  const long long seconds = total % 60;
  char text[40];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "REC %lld:%02lld:%02lld", hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "REC %02lld:%02lld", minutes, seconds);
  }
  return text;
}

}  // namespace rizazovoz
