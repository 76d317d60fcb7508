#pragma once
// Tells standard error which of the run's channels the ECU that answered will not move: a
// column of 0 (or of a value that never changes) is then no surprise. The file is the same.
#include <cstdio>
#include <string>
#include <vector>

#include "livedata/display_settings.h"
#include "logger/channel_warning.h"
#include "logger/parameter_table.h"
#include "protocol/ecu_session.h"

namespace rizazovoz {

// `freshLine`: a status line is on the terminal, to be ended first.
inline void WarnAboutChannels(const std::vector<std::string>& channels, const EcuSession& session,
                              const DisplaySettings& display, bool freshLine) {
  for (const std::string& name : channels) {
    const ChannelSource source = ChannelSourceOf(name, session.profile(), display);
    std::string warning = ChannelWarning(name, source, session.identityText());
    if (warning.empty()) continue;
    if (source == ChannelSource::kNotComputed) warning += " (--mpg-dial)";
    std::fprintf(stderr, "%srizazovoz-log: warning: %s\n", freshLine ? "\n" : "", warning.c_str());
    freshLine = false;
  }
}

}  // namespace rizazovoz
