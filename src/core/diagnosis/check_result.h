#pragma once
// One line of a connection report: what was checked, what came of it and, when it did not
// pass, what the user can do about it.
#include <string>
#include <string_view>

namespace rizazovoz {

enum class Verdict {
  kPending,  // not reached yet
  kPassed,
  kWarning,  // works, but not as well as it should
  kFailed,
  kSkipped,  // not applicable, or an earlier failure makes it meaningless
};

struct CheckResult {
  std::string title;  // "Cable", "Serial port", ...
  Verdict verdict = Verdict::kPending;
  std::string finding;  // what was found, one sentence
  std::string fix;      // for a warning or a failure: what to do, with the command
};

// "ok", "warn", "FAIL", "skip" and "..." for the report's first column.
std::string_view VerdictMark(Verdict verdict);

}  // namespace rizazovoz
