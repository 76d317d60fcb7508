/*
 * Builds the text of a log file: three header lines and one row per sample, each ending in CR LF.
 * The cell separator and the decimal separator both come from the CellConvention.
 */
#include "logger/log_lines.h"

#include "text/number_format.h"

namespace rizazovoz {

std::string LogHeaderText(std::string_view dateTimeText, std::span<const std::string> channels,
                          CellConvention convention) {
  std::string header = "Ostrand log file\r\nTime";
  header += convention.cellSeparator;
  header += dateTimeText;
  header += "\r\nElapsed Time (ms)";
  for (const std::string& channel : channels) {
    header += convention.cellSeparator;
    header += channel;
  }
  header += "\r\n";
  return header;
}

void AppendLogRow(std::string& text, std::int64_t elapsedMs, std::span<const Channel> channels,
                  const LiveValues& values, CellConvention convention) {
  // The elapsed time is written as an integer. With elapsed 100 and two channels under
  // kDecimalComma, the row is "100;<cell>;<cell>" followed by CR LF.
  text += formatInteger(elapsedMs);
  for (const Channel& channel : channels) {
    text += convention.cellSeparator;
    text += channel.Cell(values, convention.decimalSeparator);
  }
  text += "\r\n";
}

}  // namespace rizazovoz
