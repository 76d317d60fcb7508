#pragma once
// A moment of a recording as the player shows it: "1:02:03.4" from an hour on, "2:03.4"
// below, tenths cut, never rounded up past the moment.
#include <cstdint>
#include <string>

namespace rizazovoz {

std::string ReplayTimeText(std::int64_t micros);

}  // namespace rizazovoz
