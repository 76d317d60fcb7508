/*
 * Parses the channel's log cell, formatted with '.', as a double. A leading '+' is skipped because
 * from_chars rejects it, and a cell that is no number gives 0.
 */
#include "watch/channel_number.h"

#include <charconv>
#include <string>

namespace rizazovoz {

double ChannelNumber(const Channel& channel, const LiveValues& values) {
  const std::string cell = channel.Cell(values, '.');
  double number = 0;
  const char* begin = cell.data() + (cell.starts_with('+') ? 1 : 0);
  std::from_chars(begin, cell.data() + cell.size(), number);
  return number;
}

}  // namespace rizazovoz
