#pragma once
// Text put into HTML: the characters that mean markup written as entities.
#include <string>
#include <string_view>

namespace rizazovoz {

std::string EscapeHtml(std::string_view text);
// Escaped, and each line break kept as a break (typed notes).
std::string EscapeHtmlLines(std::string_view text);

}  // namespace rizazovoz
