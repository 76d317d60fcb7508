// Which channels a connected ECU feeds, and what the user is told about the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "livedata/slot_decoder.h"
#include "logger/channel_lists.h"
#include "logger/channel_warning.h"
#include "logger/parameter_table.h"

namespace rizazovoz {
namespace {

EcuProfile Loaded(std::string_view identity) {
  EcuProfile profile = MakeEcuProfile(identity);
  profile.layoutLoaded = true;
  return profile;
}

TEST(ChannelSource, FollowsTheConnectedEcusLayout) {
  DisplaySettings economy;
  economy.mpgDial = "MPG";
  const DisplaySettings idleAir;  // the dial shows idle air: no economy figure
  struct Case {
    const char* identity;
    const char* name;
    const DisplaySettings& display;
    ChannelSource source;
  };
  const Case cases[] = {
      // An air-flow meter ECU: no manifold pressure, one injector bank, 40 slots read.
      {"1103", "RPM", idleAir, ChannelSource::kRead},
      {"1103", "MAP", idleAir, ChannelSource::kNotProvided},
      {"1103", "AFM", idleAir, ChannelSource::kRead},  // code 12 without its high byte
      {"1103", "MAF", idleAir, ChannelSource::kRead},
      {"1103", "INJ PW B2", idleAir, ChannelSource::kNotProvided},
      {"1103", "Time From Start", idleAir, ChannelSource::kNotProvided},
      {"1103", "MPG", economy, ChannelSource::kNotProvided},  // no second bank to work from
      {"1103", "Address39", idleAir, ChannelSource::kRead},
      {"1103", "Address40", idleAir, ChannelSource::kNotProvided},
      {"1103", "rpm", idleAir, ChannelSource::kUnknownName},
      {"1103", "BOGUS", idleAir, ChannelSource::kUnknownName},
      {"1112", "MAP", idleAir, ChannelSource::kRead},
      {"1112", "Time From Start", idleAir, ChannelSource::kRead},
      {"1601", "MPG", economy, ChannelSource::kRead},
      {"1601", "MPG", idleAir, ChannelSource::kNotComputed},
      {"1601", "INJ PW B2", idleAir, ChannelSource::kRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.identity) + " " + c.name);
    EXPECT_EQ(ChannelSourceOf(c.name, Loaded(c.identity), c.display), c.source);
  }
}

// An ECU the tables do not describe keeps the layout before it, here none: its bytes are
// stored raw, the address channels of the one block read, and no named channel moves.
TEST(ChannelSource, AnUndescribedEcuFeedsOnlyItsAddressChannels) {
  const EcuProfile raw;
  const DisplaySettings display;
  EXPECT_EQ(ChannelSourceOf("Address7", raw, display), ChannelSource::kRead);
  EXPECT_EQ(ChannelSourceOf("Address8", raw, display), ChannelSource::kNotProvided);
  EXPECT_EQ(ChannelSourceOf("RPM", raw, display), ChannelSource::kNotProvided);
}

// The table's slot codes checked against the decoder itself: a channel is read on a layout of
// one slot exactly when decoding that slot's code changes the channel's cell.
TEST(ChannelSource, AgreesWithWhatTheDecoderWrites) {
  DisplaySettings settings;
  settings.mpgDial = "MPG";
  const EcuProfile constants = Loaded("1601");  // non-zero scales for every value
  std::vector<std::string> names = ChannelList(true);
  names.push_back("Time From Start");
  for (int code = 0; code <= 55; ++code) {
    LiveValues values;
    DashboardReadouts readouts;
    SlotDecoder decoder(values, constants, settings, readouts);
    decoder.decode(code, 200);
    EcuProfile oneSlot = constants;
    oneSlot.slotTypes.fill(55);
    oneSlot.slotTypes[0] = code;
    for (const std::string& name : names) {
      // Economy is worked out at the road-speed code, from the second bank's pulse width;
      // the link's figures come from no slot.
      if (name == "MPG" || Channel(name).FromTheLink()) continue;
      SCOPED_TRACE(name + ", code " + std::to_string(code));
      const bool written = ChannelText(name, values) != ChannelText(name, LiveValues{});
      const bool read = ChannelSourceOf(name, oneSlot, settings) == ChannelSource::kRead;
      EXPECT_EQ(read, written);
    }
  }
}

TEST(ChannelWarning, SaysWhyAColumnWillNotMove) {
  EXPECT_EQ(ChannelWarning("RPM", ChannelSource::kRead, "1103"), "");
  EXPECT_EQ(ChannelWarning("MAP", ChannelSource::kNotProvided, "1103"),
            "ECU 1103 does not provide \"MAP\": its column will not follow the engine");
  EXPECT_EQ(ChannelWarning("rpm", ChannelSource::kUnknownName, "1103"),
            "\"rpm\" is not a channel name: its column will hold 0 (names match letter case: "
            "\"RPM\"?)");
  EXPECT_EQ(ChannelWarning("BOGUS", ChannelSource::kUnknownName, "1103"),
            "\"BOGUS\" is not a channel name: its column will hold 0");
  const std::string known = KnownChannelNamesText();
  EXPECT_TRUE(known.starts_with("RPM, MAP, AFM, MAF, Target Idle, ")) << known;
  EXPECT_TRUE(known.ends_with(", Time From Start, Link Rate, Line Use %, Turnaround ms, Link Misses, "
                             "Address0 ... Address49")) << known;
}

}  // namespace
}  // namespace rizazovoz
