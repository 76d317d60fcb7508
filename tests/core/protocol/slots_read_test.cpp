// The slots the logger counts as read are the ones the poller asks the ECU for.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ecudefs/ecu_profile.h"
#include "fake_link_port.h"
#include "protocol/ecu_poller.h"
#include "recording_protocol_views.h"

namespace rizazovoz {
namespace {

// Ignores every slot byte it is handed, so the answers below change nothing outside the poller and
// the LiveValues it was given.
class NoDecoder : public SlotByteDecoder {
  void decode(int, std::uint8_t) override {}
};
class NoIdentity : public IdentityListener {
  void OnIdentityAnswer(std::uint8_t, std::uint8_t) override {}
};

// Each pair is a profile's base and end address, including an empty range, a base above zero and
// ends that do or do not fall on a block edge.
TEST(SlotsRead, AreTheSlotsThePollerAsksFor) {
  const std::pair<int, int> ranges[] = {{0, 0}, {0, 7}, {0, 8}, {0, 32}, {0, 45}, {16, 4}, {2, 62}};
  for (const auto& [base, end] : ranges) {
    SCOPED_TRACE(std::to_string(base) + ".." + std::to_string(end));
    FakeLinkPort link;
    EcuProfile profile;
    profile.baseAddress = base;
    profile.endAddress = end;
    LiveValues values;
    NoDecoder decoder;
    NoIdentity identity;
    RecordingProtocolViews views;
    EcuPoller poller{link, profile, values, decoder, identity, views, views};
    poller.SetSampleInterval(50);
    poller.SetReadingEnabled(true);
    std::set<int> slots;
    // Sixteen requests are enough to cycle through every block for these ranges, so the collected
    // set covers all the poller ever asks for.
    for (int request = 0; request < 16; ++request) {
      poller.Tick(true);
      ASSERT_FALSE(link.queued.empty());
      const std::vector<std::uint8_t>& sent = link.queued.back();
      // Bytes from index 2 up to the one before last are taken as addresses; the first two bytes
      // and the final byte of the frame are not.
      for (std::size_t k = 2; k + 1 < sent.size(); ++k) {
        const int slot = sent[k] - base;
        // An address below the base or kSlotCount or more past it is not a slot and is dropped.
        if (slot >= 0 && slot < kSlotCount) slots.insert(slot);
      }
      // The echo and an eight-byte data answer complete the exchange, so the next Tick sends the
      // following block.
      link.EchoLastRequest();
      link.Receive(std::vector<std::uint8_t>{0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0xE2});
    }
    // With every slot at zero or above, a count equal to SlotsRead and a largest slot of SlotsRead
    // minus one together mean exactly slots 0 through SlotsRead-1, with no gaps.
    EXPECT_EQ(static_cast<int>(slots.size()), SlotsRead(profile));
    EXPECT_EQ(*slots.rbegin(), SlotsRead(profile) - 1);
  }
}

}  // namespace
}  // namespace rizazovoz
