#pragma once
#include "log_options.h"

namespace rizazovoz {

// rizazovoz-log --diagnose: prints the connection report check by check as each is decided;
// 0 when nothing failed or warned, 1 otherwise, 2 for an interface it cannot diagnose.
int RunDiagnosis(const LogOptions& options);

}  // namespace rizazovoz
