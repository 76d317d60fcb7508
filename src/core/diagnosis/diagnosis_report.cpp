/*
 * Turns check results into the plain-text report, one block per check numbered from 1, and tells
 * whether any check failed or warned.
 */
#include "diagnosis/diagnosis_report.h"

#include <algorithm>

namespace rizazovoz {

// Four characters each, so the titles line up after the brackets; "?" appears only for a value
// outside the enum.
std::string_view VerdictMark(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPending:
      return "....";
    case Verdict::kPassed:
      return " ok ";
    case Verdict::kWarning:
      return "warn";
    case Verdict::kFailed:
      return "FAIL";
    case Verdict::kSkipped:
      return "skip";
  }
  return "?";
}

std::string CheckText(int number, const CheckResult& result) {
  std::string text = "[";
  text += VerdictMark(result.verdict);
  text += "] " + std::to_string(number) + ". " + result.title;
  if (!result.finding.empty()) text += ": " + result.finding;
  text += '\n';
  // The seven spaces indent the fix under the title, the width of "[FAIL] ".
  if (!result.fix.empty()) text += "       Fix: " + result.fix + '\n';
  return text;
}

std::string ReportText(std::span<const CheckResult> results) {
  std::string text;
  int number = 0;
  for (const CheckResult& result : results) text += CheckText(++number, result);
  return text;
}

// Pending rows count as fine, and an empty span gives true.
bool NothingWrong(std::span<const CheckResult> results) {
  return std::none_of(results.begin(), results.end(), [](const CheckResult& result) {
    return result.verdict == Verdict::kFailed || result.verdict == Verdict::kWarning;
  });
}

}  // namespace rizazovoz
