#pragma once
// What the user is told about a channel that will not follow the engine: a name that is no
// channel, or a value the connected ECU does not provide. The window shows it on the
// channel's selector, rizazovoz-log on standard error; the file itself is not changed.
#include <string>
#include <string_view>

#include "logger/parameter_table.h"

namespace rizazovoz {

// Empty for a channel that reads. `identity` names the connected ECU ("1103").
std::string ChannelWarning(std::string_view name, ChannelSource source, std::string_view identity);

// For a name that is no channel: the table's name it misses only by letter case, or empty
// ("rpm" -> "RPM").
std::string_view SameNameOtherCase(std::string_view name);

// "RPM, MAP, AFM, MAF, ..., Time From Start, Address0 ... Address49".
std::string KnownChannelNamesText();

}  // namespace rizazovoz
