#include "logger/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

#include "logger/channel_lists.h"

namespace rizazovoz {
namespace {

// Every member distinct, so that a name reading the wrong member shows.
LiveValues Distinct() {
  LiveValues v;
  v.engineSpeed = 850;
  v.mapPressure = 1013;
  v.airFlow = 312;
  v.targetIdle = 900;
  v.tpsPercent = 12.7f;
  v.tpsVolts = 0.456f;
  v.coolantTemp = 85.7f;
  v.airTemp = -12.5f;
  v.roadSpeed = 42;
  v.injPulseWidth = {3.6f, 2.2f};
  v.o2Volts = {0.812f, 0.19f};
  v.ignAdvance = -3;
  v.stft = {12.34f, -3.9f};
  v.ltft = {5.5f, -1.25f};
  v.tft = {17.8f, 2.25f};
  v.batteryVolts = 13.8f;
  v.iac = 35;
  v.iacAdjMon = 7;
  v.mpg = 27.6f;
  v.faultFlags = {1, 2, 4, 8, 16};
  v.statusFlags = {0x80, 0x40, 0x20, 0x10, 0x08};
  v.egr = 55;
  v.egrTemp = 120;
  v.evapPurge = 33;
  v.ve = 88;
  v.ignTrim = 129;
  v.atmVss = 61;
  v.atmPos = 3;
  v.atmStatus = 34;
  v.linkRate = 51.5f;
  v.lineUsePercent = 72.25f;
  v.turnaroundMs = 3.5f;
  v.linkMisses = 2;
  v.timeFromStart = 754;
  for (int slot = 0; slot < kSlotCount; ++slot) v.rawSlotValues[slot] = 100 + slot;
  return v;
}

struct Case {
  const char* name;
  std::int32_t value;
  bool offset;
  const char* cell;
};

TEST(ParameterTable, EachNameReadsItsMemberWithItsRules) {
  const Case cases[] = {
      {"RPM", 850, false, "850"},
      {"MAP", 1013, false, "1013"},
      {"AFM", 312, false, "312"},
      {"Target Idle", 900, false, "900"},
      {"TPS(Angle)", 12, false, "13"},  // plotted truncated, written rounded
      {"TPS(Volts)", 0, false, "0.46"},
      {"CTS", 85, true, "86"},
      {"IAT", -12, true, "-13"},  // toward zero; halves away from zero
      {"VSS", 42, false, "42"},
      {"INJ PW B1", 3, false, "3.60"},
      {"INJ PW B2", 2, false, "2.20"},
      {"O2 Sensor B1", 0, false, "0.812"},
      {"O2 Sensor B2", 0, false, "0.190"},
      {"Ign Advance", -3, false, "-3"},
      {"STFT B1", 12, true, "12.34"},
      {"STFT B2", -3, true, "-3.90"},
      {"LTFT B1", 5, true, "5.50"},
      {"LTFT B2", -1, true, "-1.25"},
      {"TFT B1", 17, false, "17.80"},
      {"TFT B2", 2, false, "2.25"},
      {"Batt Volts*10", 138, false, "138.0"},
      {"IAC", 35, false, "35"},
      {"IAC Adj Mon", 7, false, "7"},
      {"MPG", 27, false, "27.60"},
      {"Fault Codes 0", 1, false, "1"},
      {"Fault Codes 4", 16, false, "16"},
      {"Status Flags 1", 0x80, false, "128"},  // status byte 0
      {"Status Flags 4", 0x10, false, "16"},   // status byte 3
      {"EGR Flow", 55, false, "55"},
      {"EGR Temp", 120, true, "120"},
      {"Evap Purge", 33, false, "33"},
      {"VE", 88, false, "88"},
      {"Ign Trim", 129, false, "129"},
      {"ATM VSS", 61, false, "61"},
      {"ATM Pos", 3, false, "3"},
      {"ATM Status", 34, false, "34"},
      {"Time From Start", 754, false, "754"},
  };
  const LiveValues values = Distinct();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChannelValue(c.name, values), (ChannelReading{c.value, c.offset}));
    EXPECT_EQ(ChannelText(c.name, values), c.cell);
  }
}

TEST(ParameterTable, FurtherNamesReadTheSameEntry) {
  const std::pair<const char*, const char*> aliases[] = {
      {"AFM", "MAF"},
      {"ATM VSS", "TCM VSS"},
      {"ATM Pos", "TCM Pos"},
      {"ATM Status", "TCM Status"},
      {"EGR Flow", "EGR"},
      {"Evap Purge", "Can Purge"},
      {"LTFT B1", "CFT B1"},
      {"LTFT B2", "CFT B2"},
      {"Fault Codes 0", "Fault Flags 0"},
      {"Fault Codes 2", "Fault Flags 2"},
      {"Fault Codes 4", "Fault Flags 4"},
  };
  const LiveValues values = Distinct();
  for (const auto& [name, alias] : aliases) {
    SCOPED_TRACE(alias);
    EXPECT_EQ(ChannelValue(alias, values), ChannelValue(name, values));
    EXPECT_EQ(ChannelText(alias, values), ChannelText(name, values));
    EXPECT_NE(ChannelText(alias, values), "0");
  }
}

// The number is character 8 of an 8-character name, otherwise characters 8 and 9.
TEST(ParameterTable, AddressChannelsReadTheRawByteOfTheirSlot) {
  const std::pair<const char*, int> cases[] = {
      {"Address0", 0},   {"Address7", 7},   {"Address41", 41},  {"Address49", 49},
      {"Address07", 7},  {"A1234567", 7},   {"Address123", 12},  // characters 8 and 9 only
      {"Address50", -1}, {"Address99", -1}, {"Address", -1},    {"Addressx", -1},
      {"Address-1", -1}, {"Address 7", -1}, {"Address4x", -1},  {"address7", -1},
  };
  const LiveValues values = Distinct();
  for (const auto& [name, slot] : cases) {
    SCOPED_TRACE(name);
    const std::int32_t expected = slot < 0 ? 0 : 100 + slot;
    EXPECT_EQ(ChannelValue(name, values), (ChannelReading{expected, false}));
    EXPECT_EQ(ChannelText(name, values), std::to_string(expected));
  }
}

TEST(ParameterTable, AnyOtherNameReadsZero) {
  const LiveValues values = Distinct();
  for (const char* name : {"rpm", "", "Rpm ", " RPM", "Fault Codes 5", "Status Flags 0",
                           "Status Flags 5", "Batt Volts", "XYZ"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ChannelValue(name, values), (ChannelReading{0, false}));
    EXPECT_EQ(ChannelText(name, values), "0");
  }
}

// Ten times the voltage is one single-precision step for the graph: 14.7f × 10 rounds to 147
// exactly, where the wider product 146.99999809 would truncate to 146. The cell takes the
// exact product, so that its digits are the dashboard's 14.70 with the point moved.
TEST(ParameterTable, BatteryVoltsTimesTenPlotsOneSinglePrecisionStep) {
  LiveValues values;
  values.batteryVolts = 14.7f;
  EXPECT_EQ(ChannelValue("Batt Volts*10", values).value, 147);
  EXPECT_EQ(ChannelText("Batt Volts*10", values), "147.0");
}

// A cell holds at least the digits the dashboard or the data viewer shows of the same value,
// every integer digit and never an exponent. These cells were written with two significant
// digits or none after the point ("1.4E2" for 13.83 V, "2" for 2.39 ms, "1.3E2" for a trim of
// 127 on ECU 1202): a log must hold what the ECU said, so that rule is gone.
TEST(ParameterTable, CellsKeepTheDigitsTheScreenShows) {
  struct DigitCase {
    const char* name;
    void (*set)(LiveValues&);
    const char* cell;
    const char* before;  // what the cell used to read
  };
  const DigitCase cases[] = {
      // 177 / 12.8: the dashboard reads 13.83V
      {"Batt Volts*10", [](LiveValues& v) { v.batteryVolts = 177 / 12.8f; }, "138.3", "1.4E2"},
      {"INJ PW B1", [](LiveValues& v) { v.injPulseWidth[0] = 2.39f; }, "2.39", "2"},
      {"INJ PW B2", [](LiveValues& v) { v.injPulseWidth[1] = 12.345f; }, "12.35", "12"},
      {"O2 Sensor B1", [](LiveValues& v) { v.o2Volts[0] = 0.452f; }, "0.452", "0.45"},
      {"O2 Sensor B2", [](LiveValues& v) { v.o2Volts[1] = 93 / 205.0f; }, "0.454", "0.45"},
      {"TPS(Volts)", [](LiveValues& v) { v.tpsVolts = 4.98f; }, "4.98", "5.00"},
      {"STFT B1", [](LiveValues& v) { v.stft[0] = 127; }, "127.00", "1.3E2"},
      {"STFT B2", [](LiveValues& v) { v.stft[1] = -2.2144f; }, "-2.21", "-2.20"},
      {"LTFT B1", [](LiveValues& v) { v.ltft[0] = -128; }, "-128.00", "-1.3E2"},
      {"LTFT B2", [](LiveValues& v) { v.ltft[1] = 12.8f; }, "12.80", "13.00"},
      {"TFT B1", [](LiveValues& v) { v.tft[0] = -1.73f; }, "-1.73", "-1.70"},
      {"TFT B2", [](LiveValues& v) { v.tft[1] = 1.0725f; }, "1.07", "1.10"},
      {"MPG", [](LiveValues& v) { v.mpg = 35.47f; }, "35.47", "35.00"},
      {"MPG", [](LiveValues& v) { v.mpg = -150.25f; }, "-150.25", "-1.5E2"},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(c.name);
    LiveValues values;
    c.set(values);
    EXPECT_EQ(ChannelText(c.name, values), c.cell) << "was " << c.before;
  }
}

// Graphs and the labels of whole values keep the truncated number; a value with decimals
// shows them, with the screen's separator, instead of a 0.
TEST(ParameterTable, LabelsShowTheDecimalsOfFractionalValues) {
  LiveValues values;
  values.o2Volts[0] = 0.452f;
  values.tpsVolts = 0.456f;
  values.coolantTemp = 85.7f;
  values.engineSpeed = 850;
  const std::pair<const char*, const char*> cases[] = {
      {"O2 Sensor B1", "0,452"}, {"TPS(Volts)", "0,46"}, {"CTS", "85"}, {"RPM", "850"},
      {"Address3", "0"},         {"BOGUS", "0"},
  };
  for (const auto& [name, label] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Channel(name).Label(values, ','), label);
  }
  EXPECT_EQ(ChannelValue("O2 Sensor B1", values).value, 0);  // the graph's point
}

TEST(ParameterTable, OutOfRangeRealsSaturateAndStayWritable) {
  LiveValues values;
  values.coolantTemp = 3e9f;
  values.mpg = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ChannelValue("CTS", values).value, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(ChannelText("CTS", values), "3000000000");
  EXPECT_EQ(ChannelValue("MPG", values).value, 0);
  EXPECT_EQ(ChannelText("MPG", values), "NAN");
}

TEST(ChannelLists, NamedAndAddressListsInOrder) {
  const std::vector<std::string> named = ChannelList(true);
  ASSERT_EQ(named.size(), 43u);
  EXPECT_EQ(named.front(), "RPM");
  EXPECT_EQ(named[18], "Batt Volts*10");
  EXPECT_EQ(named[38], "ATM Status");
  EXPECT_EQ(named.back(), "Link Misses");
  const std::vector<std::string> address = ChannelList(false);
  ASSERT_EQ(address.size(), 42u);
  for (std::size_t n = 0; n < address.size(); ++n) {
    EXPECT_EQ(address[n], "Address" + std::to_string(n));
  }
  EXPECT_EQ(TimeBaseList(), (std::vector<std::string>{"1", "2", "5", "10", "15", "30", "60"}));
}

// The link's figures are channels of every ECU, written with the decimals they carry.
TEST(ParameterTable, TheLinksFiguresAreChannelsOfEveryEcu) {
  LiveValues values;
  values.linkRate = 52.3456f;
  values.lineUsePercent = 73.6f;
  values.turnaroundMs = 3.125f;
  values.linkMisses = 4;
  EXPECT_EQ(ChannelText("Link Rate", values), "52.35");
  EXPECT_EQ(ChannelText("Line Use %", values), "73.60");
  EXPECT_EQ(ChannelText("Turnaround ms", values), "3.13");
  EXPECT_EQ(ChannelText("Link Misses", values), "4");
  EXPECT_EQ(ChannelValue("Link Rate", values).value, 52);
  const EcuProfile rawOnly;  // no layout: the ECU's own channels read nothing
  EXPECT_EQ(ChannelSourceOf("Link Rate", rawOnly, {}), ChannelSource::kRead);
  EXPECT_EQ(ChannelSourceOf("RPM", rawOnly, {}), ChannelSource::kNotProvided);
  EXPECT_TRUE(Channel("Link Misses").FromTheLink());
  EXPECT_FALSE(Channel("RPM").FromTheLink());
  EXPECT_EQ(Channel("Link Rate").FeedCodes(), 0u);
}

// Each offered name is one the table knows, each a different value.
TEST(ChannelLists, EveryOfferedNameIsRecognised) {
  LiveValues values = Distinct();
  values.tpsVolts = 1.0f;  // members that would truncate to 0
  values.o2Volts = {2.0f, 3.0f};
  for (bool named : {true, false}) {
    for (const std::string& name : ChannelList(named)) {
      SCOPED_TRACE(name);
      EXPECT_NE(ChannelValue(name, values).value, 0);
    }
  }
}

}  // namespace
}  // namespace rizazovoz
