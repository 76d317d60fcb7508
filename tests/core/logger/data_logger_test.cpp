/*
 * Drives DataLogger through the LoggerInFolder fixture: Start, then a Tick per LiveValues sample,
 * each of which returns TickTexts (per-channel value, min and max labels, time labels and file
 * size) and adds a point to each channel's graph. Other tests check the Start and Stop states and
 * that channels, time base and saving are refused while logging. The rest cover the type codes and
 * raw slots the channels watch, time-base validation, channel mode and the settings round trip.
 */
#include "logger/data_logger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "logger/channel_lists.h"
#include "logger_fixture.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;

std::int32_t Plotted(const DataLogger& logger, std::size_t channel) {
  // The newest point of the channel's trace, which is drawn in that channel's colour.
  return logger.Graph(channel).Trace(kChannelColours[channel]).back().value();
}

// Not recording: these tests are about the window's texts and graphs.
struct Sampling : LoggerInFolder {
  // Turned off before Start, since the logger refuses SetSaveToFile while logging.
  Sampling() { logger.SetSaveToFile(false); }
};

TEST(DataLoggerTick, AnOffsetParameterIsPlotted40HigherAndItsLabelsShifted) {
  Sampling s;  // channel 3 is "CTS"
  s.Start();
  LiveValues values;
  values.coolantTemp = 85.7f;
  const TickTexts first = s.Tick(values).value();
  EXPECT_EQ(first.channels[2].value, "85");
  EXPECT_EQ(first.channels[2].max, "60");  // the initial scale of 100, less 40
  EXPECT_EQ(first.channels[2].min, "-40");
  // Coolant is plotted 40 higher, 85 + 40 = 125, and the labels subtract 40: a scale of 100 shows
  // "60" and 0 shows "-40".
  EXPECT_EQ(Plotted(s.logger, 2), 125);
  EXPECT_EQ(s.logger.Graph(2).Scale(), 130);

  values.coolantTemp = -45.0f;
  const TickTexts second = s.Tick(values).value();
  EXPECT_EQ(second.channels[2].max, "90") << "the scale from before this sample";
  EXPECT_EQ(second.channels[2].value, "-45");
  // -45 + 40 = -5 is below the graph, so it is plotted at 0.
  EXPECT_EQ(Plotted(s.logger, 2), 0) << "raised to the bottom";
}

TEST(DataLoggerTick, OnlyChannelOnePlotsNegativeValues) {
  Sampling s;
  for (std::size_t n = 0; n < kLoggerChannels; ++n) s.logger.SetChannel(n, "Ign Advance");
  s.Start();
  LiveValues values;
  values.ignAdvance = -3;
  const TickTexts texts = s.Tick(values).value();
  // Index 0 keeps -3 while every other channel plots 0, yet each channel's value label still reads
  // "-3".
  EXPECT_EQ(Plotted(s.logger, 0), -3);
  for (std::size_t n = 1; n < kLoggerChannels; ++n) EXPECT_EQ(Plotted(s.logger, n), 0) << n;
  for (const ChannelLabels& labels : texts.channels) {
    EXPECT_EQ(labels.value, "-3");
    EXPECT_EQ(labels.min, "0");
    EXPECT_EQ(labels.max, "100");
  }
  EXPECT_EQ(s.Tick(values)->channels[0].max, "0") << "nothing above 0 was plotted";
}

TEST(DataLoggerTick, MaxLabelLagsOneSampleAndTimeLabelsFollowTheCount) {
  Sampling s;
  s.Start();
  LiveValues values;
  values.engineSpeed = 850;
  const TickTexts first = s.Tick(values, ',').value();
  EXPECT_EQ(first.channels[0].max, "100");
  // The ',' argument sets the decimal separator. The labels run back from the newest sample at 0.4
  // s: 0.4 - 80 = -79.6, then whole steps of 80.
  EXPECT_EQ(first.times, (TimeLabelTexts{"0,4", "-79,6", "-160,0", "-240,0", "-320,0"}));
  EXPECT_EQ(first.fileSize, "File size 0 bytes");
  const TickTexts second = s.Tick(values).value();
  EXPECT_EQ(second.channels[0].max, "850");
  // The second sample is 2 × 0.4 s.
  EXPECT_EQ(second.times[0], "0.8");
  EXPECT_EQ(s.logger.SampleCount(), 2u);
}

TEST(DataLogger, StartAndStopChangeNothingInTheWrongState) {
  Sampling s;
  EXPECT_EQ(s.Tick(LiveValues{}), std::nullopt) << "idle: no sampling";
  EXPECT_FALSE(s.logger.Stop().changed);

  EXPECT_TRUE(s.Start().started);
  s.Tick(LiveValues{});
  s.Tick(LiveValues{});
  EXPECT_FALSE(s.Start().started);
  EXPECT_EQ(s.logger.SampleCount(), 2u) << "a second Start restarted the count";
  EXPECT_TRUE(s.logger.Logging());

  EXPECT_TRUE(s.logger.Stop().changed);
  EXPECT_FALSE(s.logger.Logging());
  EXPECT_FALSE(s.logger.Stop().changed);

  // A new Start counts from 0 again and draws on in the same graphs.
  s.Start();
  // The count restarts, so the first time label is 0.4 again, while the graph keeps the two
  // earlier points and adds a third.
  EXPECT_EQ(s.Tick(LiveValues{})->times[0], "0.4");
  EXPECT_EQ(s.logger.Graph(0).Trace(kChannelColours[0]).size(), 3u);
}

TEST(DataLogger, ChannelsTimeBaseAndSavingAreFixedWhileLogging) {
  Sampling s;
  s.Start();
  EXPECT_FALSE(s.logger.SetChannel(0, "VSS"));
  EXPECT_FALSE(s.logger.ApplyTimeBase("1"));
  EXPECT_FALSE(s.logger.SetSaveToFile(true));
  EXPECT_EQ(s.logger.ChannelSelection()[0], "RPM");
  // 400 ms is the interval for the default time base of "10".
  EXPECT_EQ(s.logger.SampleInterval(), 400);
  EXPECT_FALSE(s.logger.SaveToFile());
  s.logger.Stop();
  EXPECT_TRUE(s.logger.SetChannel(0, "VSS"));
  EXPECT_TRUE(s.logger.ApplyTimeBase("1"));
  EXPECT_EQ(s.logger.ChannelSelection()[0], "VSS");
  // Channel indexes run 0 to 3, so 4 is refused even when not logging.
  EXPECT_FALSE(s.logger.SetChannel(4, "VSS"));
}

// What the ECU is read for more often at the fastest sampling: the slot type codes decoded
// into the four channels, and the slots of address channels.
TEST(DataLogger, TheChannelsNameTheTypeCodesAndSlotsTheyWatch) {
  DataLogger logger;
  const auto bits = [](std::initializer_list<int> list) {
    std::uint64_t mask = 0;
    for (const int bit : list) mask |= std::uint64_t{1} << bit;
    return mask;
  };
  EXPECT_EQ(logger.WatchedTypeCodes(), bits({5, 9, 7, 8}));  // RPM, MAP, CTS, IAT
  EXPECT_EQ(logger.WatchedRawSlots(), 0U);
  ASSERT_TRUE(logger.SetChannel(1, "Address12"));
  ASSERT_TRUE(logger.SetChannel(2, "MAF"));
  // An unknown name is accepted as a selection but adds no type code and no slot.
  ASSERT_TRUE(logger.SetChannel(3, "no such channel"));
  EXPECT_EQ(logger.WatchedTypeCodes(), bits({5, 11, 12}));
  EXPECT_EQ(logger.WatchedRawSlots(), bits({12}));
}

TEST(DataLogger, ARefusedTimeBaseKeepsThePreviousOne) {
  DataLogger logger;
  EXPECT_EQ(logger.TimeBase(), "10");
  EXPECT_EQ(logger.SampleIntervalPanel(), "Sample interval: 400ms");
  ASSERT_TRUE(logger.ApplyTimeBase("30"));
  // Refused are text, zero, anything above 3600, fractions and the empty string. The interval is
  // the time base × 40: "30" gives 1200 ms.
  for (const char* refused : {"abc", "0", "3601", "2.5", ""}) {
    EXPECT_FALSE(logger.ApplyTimeBase(refused)) << refused;
    EXPECT_EQ(logger.TimeBase(), "30");
    EXPECT_EQ(logger.SampleInterval(), 1200);
  }
  EXPECT_EQ(logger.SampleIntervalPanel(), "Sample interval: 1200ms");
}

TEST(DataLogger, AddressModeOffersAddressesAndKeepsTheChosenNames) {
  Sampling s;
  EXPECT_EQ(s.logger.ChannelList(), ChannelList(true));
  s.logger.SetChannelMode(false);
  EXPECT_FALSE(s.logger.NamedChannels());
  EXPECT_EQ(s.logger.ChannelList(), ChannelList(false));
  EXPECT_EQ(s.logger.ChannelSelection()[0], "RPM");
  s.Start();
  LiveValues values;
  values.engineSpeed = 850;
  EXPECT_EQ(s.Tick(values)->channels[0].value, "850");
  s.logger.SetChannelMode(true);  // also while logging
  // Switching modes is allowed while logging, and the named list is offered again.
  EXPECT_EQ(s.logger.ChannelList().size(), 43u);
}

TEST(DataLogger, SettingsComeInAndGoOutWithThePlacementKept) {
  LoggerSettings stored;
  stored.top = 7;
  stored.left = 9;
  stored.initMax = true;
  stored.filePath = "C://";
  stored.channels = {"VSS", "rpm", "Address7", "MAF"};
  stored.timeBase = "abc";  // refused: the default stays
  DataLogger logger;
  logger.ApplySettings(stored);
  EXPECT_EQ(logger.LogPath(), "C://");
  // Names are stored as given, even "rpm", which is not a channel name.
  EXPECT_EQ(logger.ChannelSelection()[1], "rpm");
  EXPECT_EQ(logger.SampleInterval(), 400);
  const LoggerSettings out = logger.CurrentSettings();
  EXPECT_EQ(out.top, 7);
  EXPECT_EQ(out.left, 9);
  EXPECT_TRUE(out.initMax);
  EXPECT_EQ(out.filePath, "C://");
  EXPECT_EQ(out.channels, stored.channels);
  // The refused "abc" left the default time base, so "10" is what is saved.
  EXPECT_EQ(out.timeBase, "10");
  EXPECT_EQ(logger.OutputFilePanel(), "Output file:    kelvolog.csv");
}

}  // namespace
}  // namespace rizazovoz
