#pragma once
// The lines of a log file, as the window's recorder and rizazovoz-log both write them: three
// header lines, then one row per sample, every line ending in CR LF, cells with no quoting.
// By default cells are separated by "," and numbers written with '.', whatever the locale: a
// spreadsheet in English reads them as numbers. A spreadsheet in a language that writes
// decimals with a comma (German, French, ...) takes '.' numbers for text; for it the cells
// are separated by ";" and written with ',', the convention it reads.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "livedata/live_values.h"
#include "logger/parameter_table.h"

namespace rizazovoz {

struct CellConvention {
  char cellSeparator;
  char decimalSeparator;
};
inline constexpr CellConvention kDecimalPoint{',', '.'};
inline constexpr CellConvention kDecimalComma{';', ','};

inline constexpr CellConvention CellConventionFor(bool decimalComma) {
  return decimalComma ? kDecimalComma : kDecimalPoint;
}

// "Ostrand log file", "Time,<date and time>", "Elapsed Time (ms),<channel>,...".
std::string LogHeaderText(std::string_view dateTimeText, std::span<const std::string> channels,
                          CellConvention convention = kDecimalPoint);

// Appends "<elapsed>,<cell>,..." and CR LF.
void AppendLogRow(std::string& text, std::int64_t elapsedMs, std::span<const Channel> channels,
                  const LiveValues& values, CellConvention convention = kDecimalPoint);

}  // namespace rizazovoz
