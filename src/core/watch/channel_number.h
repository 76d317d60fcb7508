#pragma once
// The number a channel's log cell holds, for comparing with a typed limit: what the file
// shows is what a condition is about.
#include "livedata/live_values.h"
#include "logger/parameter_table.h"

namespace rizazovoz {

double ChannelNumber(const Channel& channel, const LiveValues& values);

}  // namespace rizazovoz
