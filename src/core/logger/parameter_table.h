#pragma once
// What a logger channel name stands for: the live value it plots and the cell it writes.
//   ChannelValue("CTS", values)  -> {85, true}   (plotted 40 higher by the graphs)
//   ChannelText("CTS", values)   -> "86"
// Names match exactly, letter case included; "Address0" ... "Address49" read the raw byte of
// a slot; any other name reads 0 and writes "0". Cells use '.' as decimal separator unless
// told otherwise, whatever the locale: the file's convention decides (log_lines.h). A cell keeps
// every integer digit and as many decimals as the dashboard or the data viewer shows of the
// same value ("INJ PW B1" 2.39, "O2 Sensor B1" 0.452, "Batt Volts*10" 138.3): a log holds at
// least what the screen showed, never a rounded "1.4E2".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ecudefs/ecu_profile.h"
#include "livedata/display_settings.h"
#include "livedata/live_values.h"

namespace rizazovoz {

struct ChannelReading {
  std::int32_t value;  // the plotted whole number
  bool offset;         // plotted 40 higher, so that down to -40 shows (temperatures, trims)
  bool operator==(const ChannelReading&) const = default;
};

// Whether a channel reads anything from the connected ECU.
enum class ChannelSource : std::uint8_t {
  kRead,         // a slot of the ECU's layout feeds the value
  kNotProvided,  // a channel name, but no slot of this ECU feeds it: its column never moves
  kNotComputed,  // "MPG": computed only while the economy dial shows MPG (MPGDial)
  kUnknownName,  // no channel at all: it plots 0 and writes "0"
};

// A channel name looked up once, for reading at every sampling tick.
class Channel {
 public:
  explicit Channel(std::string_view name = {});
  ChannelReading Reading(const LiveValues& values) const;
  std::string Cell(const LiveValues& values, char decimalSeparator = '.') const;
  // The value label's text: the cell, with the screen's separator, for a value with decimals
  // (volts, trims, pulse widths: truncated they read 0 or lose their digits); the plotted
  // whole number for every other.
  std::string Label(const LiveValues& values, char decimalSeparator) const;
  bool Known() const { return entry_ >= 0 || slot_ >= 0; }
  // A figure of the link's health ("Link Rate", ...), not a value of the ECU's.
  bool FromTheLink() const;
  // What the ECU must be read for to follow this channel: bit c, slot type code c is decoded
  // into it; bit s of the raw slots, slot s ("Address7") is its byte.
  std::uint64_t FeedCodes() const;
  std::uint64_t RawSlots() const { return slot_ >= 0 ? std::uint64_t{1} << slot_ : 0; }
  // What this channel gets from the ECU of `profile` (an ECU whose identity has been
  // answered), with the dashboard's `display` settings.
  ChannelSource SourceFrom(const EcuProfile& profile, const DisplaySettings& display) const;

 private:
  int entry_ = -1;  // index in the parameter table
  int slot_ = -1;   // an address channel's slot
};

ChannelReading ChannelValue(std::string_view name, const LiveValues& values);
std::string ChannelText(std::string_view name, const LiveValues& values);
ChannelSource ChannelSourceOf(std::string_view name, const EcuProfile& profile,
                              const DisplaySettings& display);
// Every name of the table, further names right after their entry's ("AFM", "MAF", ...);
// address channels are not among them.
std::vector<std::string_view> ParameterNames();

}  // namespace rizazovoz
