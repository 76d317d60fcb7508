// The log file's lines in its two conventions: "," between cells with decimal points (the
// default, unchanged), and ";" between cells with decimal commas.
#include "logger/log_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rizazovoz {
namespace {

TEST(LogLines, CellsInBothConventions) {
  struct CellCase {
    const char* name;
    void (*set)(LiveValues&);
    const char* point;
    const char* comma;
  };
  const CellCase cases[] = {
      {"RPM", [](LiveValues& v) { v.engineSpeed = 12850; }, "12850", "12850"},
      {"Batt Volts*10", [](LiveValues& v) { v.batteryVolts = 177 / 12.8f; }, "138.3", "138,3"},
      {"O2 Sensor B1", [](LiveValues& v) { v.o2Volts[0] = 0.452f; }, "0.452", "0,452"},
      {"STFT B2", [](LiveValues& v) { v.stft[1] = -2.2144f; }, "-2.21", "-2,21"},
      {"LTFT B1", [](LiveValues& v) { v.ltft[0] = -128; }, "-128.00", "-128,00"},
      {"TFT B1", [](LiveValues& v) { v.tft[0] = -0.004f; }, "0.00", "0,00"},
      {"Ign Advance", [](LiveValues& v) { v.ignAdvance = -3; }, "-3", "-3"},
      // Many digits: no grouping in either convention, every integer digit kept.
      {"MPG", [](LiveValues& v) { v.mpg = 123456789.0f; }, "123456792.00", "123456792,00"},
      {"MPG", [](LiveValues& v) { v.mpg = -98765.4f; }, "-98765.40", "-98765,40"},
      {"MPG", [](LiveValues& v) { v.mpg = std::numeric_limits<float>::quiet_NaN(); }, "NAN", "NAN"},
      {"Address7", [](LiveValues& v) { v.rawSlotValues[7] = 200; }, "200", "200"},
      {"BOGUS", [](LiveValues&) {}, "0", "0"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.point);
    LiveValues values;
    c.set(values);
    const std::vector<Channel> channel{Channel(c.name)};
    std::string point;
    AppendLogRow(point, 400, channel, values, kDecimalPoint);
    EXPECT_EQ(point, std::string("400,") + c.point + "\r\n");
    std::string comma;
    AppendLogRow(comma, 400, channel, values, kDecimalComma);
    EXPECT_EQ(comma, std::string("400;") + c.comma + "\r\n");
  }
}

TEST(LogLines, HeaderAndRowsFollowTheConvention) {
  const std::vector<std::string> names{"RPM", "Batt Volts*10", "STFT B1", "O2 Sensor B1"};
  const std::vector<Channel> channels(names.begin(), names.end());
  LiveValues values;
  values.engineSpeed = 850;
  values.batteryVolts = 13.8f;
  values.stft[0] = -3.9f;
  values.o2Volts[0] = 0.812f;

  // The default is the file as it has always been, byte for byte.
  std::string point = LogHeaderText("13/12/26 02:50:42", names);
  AppendLogRow(point, 1200, channels, values);
  EXPECT_EQ(point,
            "Ostrand log file\r\n"
            "Time,13/12/26 02:50:42\r\n"
            "Elapsed Time (ms),RPM,Batt Volts*10,STFT B1,O2 Sensor B1\r\n"
            "1200,850,138.0,-3.90,0.812\r\n");

  std::string comma = LogHeaderText("13.12.26 02:50:42", names, kDecimalComma);
  AppendLogRow(comma, 1200, channels, values, kDecimalComma);
  EXPECT_EQ(comma,
            "Ostrand log file\r\n"
            "Time;13.12.26 02:50:42\r\n"
            "Elapsed Time (ms);RPM;Batt Volts*10;STFT B1;O2 Sensor B1\r\n"
            "1200;850;138,0;-3,90;0,812\r\n");
}

}  // namespace
}  // namespace rizazovoz
