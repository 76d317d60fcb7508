#pragma once
// One row of a recording with its time on the recording's own time line.
#include <cstdint>
#include <string>

namespace rizazovoz {

struct TimedRow {
  std::int64_t elapsedMs = 0;
  std::string line;  // the whole row as the file holds it, with its line end
  bool operator==(const TimedRow&) const = default;
};

}  // namespace rizazovoz
