#pragma once
// The connection report as text: for the terminal, and for the clipboard to paste into a
// message to whoever helps.
#include <span>
#include <string>

#include "diagnosis/check_result.h"

namespace rizazovoz {

// One block per check: "[ ok ] 3. Opening the port: ..." with its fix indented below.
std::string ReportText(std::span<const CheckResult> results);
// One check's block, as ReportText writes it (number counts from 1).
std::string CheckText(int number, const CheckResult& result);
// No check failed or warned (skipped and passed ones are fine).
bool NothingWrong(std::span<const CheckResult> results);

}  // namespace rizazovoz
