/*
 * Supplies the choices the logger's selectors offer: the channel names for either channel mode and
 * the time-base texts, with each call building a fresh vector.
 */
#include "logger/channel_lists.h"

namespace rizazovoz {

// Named mode gives 43 parameter names, with the ECU's values first and the four link channels
// last; raw mode gives address names instead.
std::vector<std::string> ChannelList(bool namedChannels) {
  if (namedChannels) {
    return {"RPM",
            "MAP",
            "AFM",
            "Target Idle",
            "TPS(Angle)",
            "TPS(Volts)",
            "CTS",
            "IAT",
            "VSS",
            "INJ PW B1",
            "INJ PW B2",
            "O2 Sensor B1",
            "O2 Sensor B2",
            "Ign Advance",
            "STFT B1",
            "STFT B2",
            "LTFT B1",
            "LTFT B2",
            "Batt Volts*10",
            "IAC",
            "IAC Adj Mon",
            "MPG",
            "Fault Codes 0",
            "Fault Codes 1",
            "Fault Codes 2",
            "Fault Codes 3",
            "Fault Codes 4",
            "Status Flags 1",
            "Status Flags 2",
            "Status Flags 3",
            "Status Flags 4",
            "EGR Flow",
            "EGR Temp",
            "Evap Purge",
            "VE",
            "Ign Trim",
            "ATM VSS",
            "ATM Pos",
            "ATM Status",
            // How the link is doing, for every ECU.
            "Link Rate",
            "Line Use %",
            "Turnaround ms",
            "Link Misses"};
  }
  std::vector<std::string> list;
  // Raw mode gives 42 names, Address0 through Address41, built from the slot number.
  for (int slot = 0; slot <= 41; ++slot) list.push_back("Address" + std::to_string(slot));
  return list;
}

// Seconds per division, all inside the 1 to 3600 range that the logger's ApplyTimeBase accepts.
std::vector<std::string> TimeBaseList() { return {"1", "2", "5", "10", "15", "30", "60"}; }

}  // namespace rizazovoz
