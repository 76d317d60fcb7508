#pragma once
// rizazovoz-log --report FILE.html: a short connection, long enough for the ECU to name itself
// and every slot to be read twice, then the workshop report of what it showed (no actuator
// tests and no graphs: those need the window).
#include "log_options.h"

namespace rizazovoz {

int RunWorkshopReport(const LogOptions& options);

}  // namespace rizazovoz
