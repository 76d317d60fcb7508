/*
 * Renders a log's header and the rows of a time range as text, in the table's own separators. The
 * text is written to the target's name with ".part" added and then renamed onto the target. Any
 * failure removes that temporary file.
 */
#include "logview/log_export.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "logger/log_lines.h"
#include "text/number_format.h"

namespace rizazovoz {

std::string LogRangeText(const LogTable& table, double from, double to) {
  std::vector<std::string> names;
  for (const LogColumn& column : table.columns) names.push_back(column.name);
  const CellConvention convention{table.cellSeparator, table.decimalSeparator};
  std::string text = LogHeaderText(table.dateTimeText, names, convention);
  // Only rows timed within [from, to] are written; an empty range gives the header alone.
  const auto [first, last] = table.RowsWithin(from, to);
  for (std::size_t row = first; row < last; ++row) {
    text += formatInteger(table.elapsedMs[row]);
    for (const LogColumn& column : table.columns) {
      text += convention.cellSeparator;
      // 18 significant digits: every integer digit is kept, as the logger keeps them.
      text += formatFixed(column.values[row], 18, column.decimals, convention.decimalSeparator);
    }
    // Rows end in CR LF on every platform; the binary stream adds no translation of its own.
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> WriteLogRange(const std::filesystem::path& file, const LogTable& table,
                                         double from, double to) {
  const std::string text = LogRangeText(table, from, to);
  std::filesystem::path temporary = file;
  temporary += ".part";
  const auto failed = [&file, &temporary](const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return "Cannot write " + file.string() + ": " + reason;
  };
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return failed(std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // The flush comes before the check so that a failed write, such as on a full disk, is reported
    // here and not lost when the stream is closed.
    if (!out) return failed(std::strerror(errno));
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) return failed(error.message());
  return std::nullopt;
}

}  // namespace rizazovoz
