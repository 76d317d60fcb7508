#include "logger/parameter_table.h"

#include <array>
#include <initializer_list>

#include "livedata/single_precision.h"
#include "text/number_format.h"

namespace rizazovoz {
namespace {

enum class Plot : std::uint8_t {
  kWhole,      // a whole-number member, as it is
  kTruncated,  // a real member, its fraction dropped
  kTimesTen,   // a real member times 10 (one single-precision step), then truncated
};

// How an entry's member becomes its plotted value and its file cell.
struct Rule {
  Plot plot;
  bool offset;
  int decimals;  // of the cell; kIntegerCell writes a whole-number member as Integer
};

constexpr int kIntegerCell = -1;
// Cells keep every integer digit: significant digits never limit them.
constexpr int kAllDigits = 18;

constexpr Rule kInteger{Plot::kWhole, false, kIntegerCell};
constexpr Rule kWhole{Plot::kTruncated, false, 0};  // a real member holding whole values
constexpr Rule kTwoDecimals{Plot::kTruncated, false, 2};
constexpr Rule kThreeDecimals{Plot::kTruncated, false, 3};
constexpr Rule kOffsetWhole{Plot::kTruncated, true, 0};
constexpr Rule kOffsetTwoDecimals{Plot::kTruncated, true, 2};
constexpr Rule kTimesTen{Plot::kTimesTen, false, 1};  // the dashboard's 13.83 V is 138.3

// The slot type codes whose decoding writes an entry's member, one bit each: one of them in
// the ECU's layout, and the channel follows the engine.
using Feeds = std::uint64_t;
constexpr Feeds Codes(std::initializer_list<int> codes) {
  Feeds feeds = 0;
  for (const int code : codes) feeds |= Feeds{1} << code;
  return feeds;
}
// Fuel economy is worked out at each road-speed decode from the second bank's pulse width
// (an ECU without that width averages towards 99 and nothing else), and only while the
// economy dial shows it.
constexpr std::string_view kEconomyName = "MPG";
constexpr Feeds kEconomyFeeds = Codes({23});

// The link's figures come from the conversation, not from a slot: every ECU has them.
constexpr Feeds kFromTheLink = Feeds{1} << 63;

using V = const LiveValues&;

struct Entry {
  std::string_view name;
  std::string_view alias;  // a further name for the same entry, or empty
  double (*read)(V);
  Rule rule;
  Feeds feeds;
};

// The decimals of each cell are those the dashboard or the data viewer shows of the value.
constexpr std::array kTable{
    Entry{"RPM", "", [](V v) -> double { return v.engineSpeed; }, kInteger, Codes({5})},
    Entry{"MAP", "", [](V v) -> double { return v.mapPressure; }, kInteger, Codes({9})},
    Entry{"AFM", "MAF", [](V v) -> double { return v.airFlow; }, kInteger, Codes({11, 12})},
    Entry{"Target Idle", "", [](V v) -> double { return v.targetIdle; }, kInteger, Codes({36})},
    Entry{"TPS(Angle)", "", [](V v) -> double { return v.tpsPercent; }, kWhole, Codes({13})},
    Entry{"TPS(Volts)", "", [](V v) -> double { return v.tpsVolts; }, kTwoDecimals, Codes({14})},
    Entry{"CTS", "", [](V v) -> double { return v.coolantTemp; }, kOffsetWhole, Codes({7})},
    Entry{"IAT", "", [](V v) -> double { return v.airTemp; }, kOffsetWhole, Codes({8})},
    Entry{"VSS", "", [](V v) -> double { return v.roadSpeed; }, kInteger, Codes({6})},
    Entry{"INJ PW B1", "", [](V v) -> double { return v.injPulseWidth[0]; }, kTwoDecimals,
          Codes({21})},
    Entry{"INJ PW B2", "", [](V v) -> double { return v.injPulseWidth[1]; }, kTwoDecimals,
          Codes({23})},
    Entry{"O2 Sensor B1", "", [](V v) -> double { return v.o2Volts[0]; }, kThreeDecimals,
          Codes({15})},
    Entry{"O2 Sensor B2", "", [](V v) -> double { return v.o2Volts[1]; }, kThreeDecimals,
          Codes({16})},
    Entry{"Ign Advance", "", [](V v) -> double { return v.ignAdvance; }, kInteger, Codes({24})},
    Entry{"STFT B1", "", [](V v) -> double { return v.stft[0]; }, kOffsetTwoDecimals, Codes({25})},
    Entry{"STFT B2", "", [](V v) -> double { return v.stft[1]; }, kOffsetTwoDecimals, Codes({27})},
    Entry{"LTFT B1", "CFT B1", [](V v) -> double { return v.ltft[0]; }, kOffsetTwoDecimals,
          Codes({26})},
    Entry{"LTFT B2", "CFT B2", [](V v) -> double { return v.ltft[1]; }, kOffsetTwoDecimals,
          Codes({28})},
    Entry{"TFT B1", "", [](V v) -> double { return v.tft[0]; }, kTwoDecimals, Codes({45})},
    Entry{"TFT B2", "", [](V v) -> double { return v.tft[1]; }, kTwoDecimals, Codes({46})},
    Entry{"Batt Volts*10", "", [](V v) -> double { return v.batteryVolts; }, kTimesTen,
          Codes({30})},
    Entry{"IAC", "", [](V v) -> double { return v.iac; }, kInteger, Codes({19})},
    Entry{"IAC Adj Mon", "", [](V v) -> double { return v.iacAdjMon; }, kInteger, Codes({47})},
    Entry{kEconomyName, "", [](V v) -> double { return v.mpg; }, kTwoDecimals, kEconomyFeeds},
    Entry{"Fault Codes 0", "Fault Flags 0", [](V v) -> double { return v.faultFlags[0]; }, kInteger,
          Codes({0})},
    Entry{"Fault Codes 1", "Fault Flags 1", [](V v) -> double { return v.faultFlags[1]; }, kInteger,
          Codes({1})},
    Entry{"Fault Codes 2", "Fault Flags 2", [](V v) -> double { return v.faultFlags[2]; }, kInteger,
          Codes({2})},
    Entry{"Fault Codes 3", "Fault Flags 3", [](V v) -> double { return v.faultFlags[3]; }, kInteger,
          Codes({3})},
    Entry{"Fault Codes 4", "Fault Flags 4", [](V v) -> double { return v.faultFlags[4]; }, kInteger,
          Codes({43})},
    // Status flags are numbered from 1 on the screen.
    Entry{"Status Flags 1", "", [](V v) -> double { return v.statusFlags[0]; }, kInteger,
          Codes({32})},
    Entry{"Status Flags 2", "", [](V v) -> double { return v.statusFlags[1]; }, kInteger,
          Codes({33})},
    Entry{"Status Flags 3", "", [](V v) -> double { return v.statusFlags[2]; }, kInteger,
          Codes({34})},
    Entry{"Status Flags 4", "", [](V v) -> double { return v.statusFlags[3]; }, kInteger,
          Codes({35})},
    Entry{"EGR Flow", "EGR", [](V v) -> double { return v.egr; }, kInteger, Codes({38})},
    Entry{"EGR Temp", "", [](V v) -> double { return v.egrTemp; }, kOffsetWhole, Codes({44})},
    Entry{"Evap Purge", "Can Purge", [](V v) -> double { return v.evapPurge; }, kInteger,
          Codes({31})},
    Entry{"VE", "", [](V v) -> double { return v.ve; }, kInteger, Codes({29})},
    Entry{"Ign Trim", "", [](V v) -> double { return v.ignTrim; }, kInteger, Codes({37})},
    Entry{"ATM VSS", "TCM VSS", [](V v) -> double { return v.atmVss; }, kInteger, Codes({40})},
    Entry{"ATM Pos", "TCM Pos", [](V v) -> double { return v.atmPos; }, kInteger, Codes({41})},
    Entry{"ATM Status", "TCM Status", [](V v) -> double { return v.atmStatus; }, kInteger,
          Codes({42})},
    Entry{"Time From Start", "", [](V v) -> double { return v.timeFromStart; }, kInteger,
          Codes({48})},
    Entry{"Link Rate", "", [](V v) -> double { return v.linkRate; }, kTwoDecimals, kFromTheLink},
    Entry{"Line Use %", "", [](V v) -> double { return v.lineUsePercent; }, kTwoDecimals,
          kFromTheLink},
    Entry{"Turnaround ms", "", [](V v) -> double { return v.turnaroundMs; }, kTwoDecimals,
          kFromTheLink},
    Entry{"Link Misses", "", [](V v) -> double { return v.linkMisses; }, kInteger, kFromTheLink},
};

int FindEntry(std::string_view name) {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i].name == name || (!kTable[i].alias.empty() && kTable[i].alias == name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// An address channel's number is character 8 of a name of 8 characters, otherwise characters
// 8 and 9 ("Address7", "Address41"). Anything but a slot number there leaves no slot.
int AddressSlot(std::string_view name) {
  if (name.empty() || name.front() != 'A' || name.size() < 8) return -1;
  const std::string_view number = name.substr(7, name.size() == 8 ? 1 : 2);
  int slot = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return -1;
    slot = slot * 10 + (c - '0');
  }
  return slot < kSlotCount ? slot : -1;
}

// The value the entry plots: the member itself, or ten times it.
double Quantity(const Entry& entry, const LiveValues& values) {
  const double member = entry.read(values);
  if (entry.rule.plot == Plot::kTimesTen) return TimesFactor(static_cast<float>(member), 10.0);
  return member;
}

// The value the entry writes. Ten times a single-precision value is exact in double
// precision, so the cell's digits are the dashboard's, the point moved one place: rounded in
// single precision, 13.825 V could read 13.82 on the dashboard and 138.3 in the file.
std::string CellText(const Entry& entry, const LiveValues& values, char separator) {
  const double member = entry.read(values);
  const int decimals = entry.rule.decimals;
  if (decimals == kIntegerCell) return formatInteger(static_cast<long long>(member));
  const double written = entry.rule.plot == Plot::kTimesTen ? member * 10.0 : member;
  return formatFixed(written, kAllDigits, decimals, separator);
}

}  // namespace

Channel::Channel(std::string_view name) : entry_(FindEntry(name)) {
  if (entry_ < 0) slot_ = AddressSlot(name);
}

ChannelReading Channel::Reading(const LiveValues& values) const {
  if (entry_ >= 0) {
    const Entry& entry = kTable[static_cast<std::size_t>(entry_)];
    return {TruncToWhole(Quantity(entry, values)), entry.rule.offset};
  }
  if (slot_ >= 0) return {values.rawSlotValues[static_cast<std::size_t>(slot_)], false};
  return {0, false};
}

std::string Channel::Cell(const LiveValues& values, char decimalSeparator) const {
  if (entry_ >= 0) {
    return CellText(kTable[static_cast<std::size_t>(entry_)], values, decimalSeparator);
  }
  if (slot_ >= 0) return formatInteger(values.rawSlotValues[static_cast<std::size_t>(slot_)]);
  return "0";
}

std::string Channel::Label(const LiveValues& values, char decimalSeparator) const {
  if (entry_ >= 0) {
    const Entry& entry = kTable[static_cast<std::size_t>(entry_)];
    if (entry.rule.decimals > 0) return CellText(entry, values, decimalSeparator);
  }
  return formatInteger(Reading(values).value);
}

ChannelSource Channel::SourceFrom(const EcuProfile& profile, const DisplaySettings& display) const {
  if (slot_ >= 0) {
    return slot_ < SlotsRead(profile) ? ChannelSource::kRead : ChannelSource::kNotProvided;
  }
  if (entry_ < 0) return ChannelSource::kUnknownName;
  if (kTable[static_cast<std::size_t>(entry_)].feeds == kFromTheLink) return ChannelSource::kRead;
  // Without its own layout loaded, the ECU's bytes are stored raw and decoded into nothing.
  if (!profile.layoutLoaded) return ChannelSource::kNotProvided;
  const Entry& entry = kTable[static_cast<std::size_t>(entry_)];
  const int slots = SlotsRead(profile);
  bool fed = false;
  for (int slot = 0; slot < slots && !fed; ++slot) {
    const int code = profile.slotTypes[static_cast<std::size_t>(slot)];
    fed = code >= 0 && code < 64 && (entry.feeds & (Feeds{1} << code)) != 0;
  }
  if (!fed) return ChannelSource::kNotProvided;
  if (entry.name == kEconomyName && !display.economyDial()) return ChannelSource::kNotComputed;
  return ChannelSource::kRead;
}

bool Channel::FromTheLink() const {
  return entry_ >= 0 && kTable[static_cast<std::size_t>(entry_)].feeds == kFromTheLink;
}

std::uint64_t Channel::FeedCodes() const {
  if (entry_ < 0 || kTable[static_cast<std::size_t>(entry_)].feeds == kFromTheLink) return 0;
  return kTable[static_cast<std::size_t>(entry_)].feeds;
}

ChannelReading ChannelValue(std::string_view name, const LiveValues& values) {
  return Channel(name).Reading(values);
}

std::string ChannelText(std::string_view name, const LiveValues& values) {
  return Channel(name).Cell(values);
}

std::vector<std::string_view> ParameterNames() {
  std::vector<std::string_view> names;
  for (const Entry& entry : kTable) {
    names.push_back(entry.name);
    if (!entry.alias.empty()) names.push_back(entry.alias);
  }
  return names;
}

ChannelSource ChannelSourceOf(std::string_view name, const EcuProfile& profile,
                              const DisplaySettings& display) {
  return Channel(name).SourceFrom(profile, display);
}

}  // namespace rizazovoz
