/*
 * Replaces the four characters that carry meaning in HTML with entities. EscapeHtmlLines also
 * splits the text at line feeds, drops a carriage return that ends a line, and joins the escaped
 * lines with <br>.
 */
#include "report/html_text.h"

namespace rizazovoz {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string EscapeHtmlLines(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  // The test is <= so that a final line feed yields one last empty line and a closing <br>. Empty
  // text makes one empty pass.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (start > 0) out += "<br>";
    out += EscapeHtml(line);
    start = end + 1;
  }
  return out;
}

}  // namespace rizazovoz
