/*
 * Checks how request frames for the ECU are built and checked. Each builder's bytes are compared
 * whole against a listed frame whose bytes must sum to zero modulo 256, so that FrameCheckPasses
 * accepts it. In every listed frame the second byte equals the frame's byte count. Checksum gives
 * the last byte from the ones before it, and BuildReadRequest names eight consecutive addresses
 * that wrap past 0xFF. ReadBlocksPerCycle is checked over a small table, and IsCommandByte over
 * all 256 byte values.
 */
#include "protocol/ecu_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace rizazovoz {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Copies the frame's bytes into a vector so the gmock matchers can compare them.
Bytes ToBytes(const EcuFrame& frame) { return {frame.bytes().begin(), frame.bytes().end()}; }

struct RequestCase {
  std::string name;
  EcuFrame frame;
  Bytes expected;
};

// gtest calls this to print a case in failure messages, so a failure shows only the case's name
// and not its frame.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class RequestBytes : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestBytes, AreBuiltByteForByteAndSumToZero) {
  const RequestCase& c = GetParam();
  EXPECT_THAT(ToBytes(c.frame), ElementsAreArray(c.expected));
  EXPECT_EQ(c.frame.length(), c.expected.size());
  // The 0u start makes the sum unsigned; for Identify, 0x10 + 0x03 + 0xED = 0x100, which is 0
  // modulo 256.
  EXPECT_EQ(std::accumulate(c.expected.begin(), c.expected.end(), 0u) % 256, 0u);
  EXPECT_TRUE(FrameCheckPasses(c.frame.bytes()));
}

// In RpmControl only the value's low byte is sent, so 0x166 builds the same frame as 0x66.
// IacCalibration, the fan, purge and fuel pump commands leave the value out, even 0x1FF.
// static_cast<ActuatorMode>(9) builds the same bytes as Cancel. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    EcuFrame, RequestBytes,
    ::testing::Values(
        RequestCase{"Identify", BuildIdentifyRequest(), {0x10, 0x03, 0xED}},
        RequestCase{"Reset", BuildResetRequest(), {0x14, 0x03, 0xE9}},
        RequestCase{"ReadBase0Position0",
                    BuildReadRequest(0, 0).frame,
                    {0x13, 0x0B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xC6}},
        RequestCase{"ReadBase10Position8",
                    BuildReadRequest(0x10, 8).frame,
                    {0x13, 0x0B, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x06}},
        RequestCase{"ReadWrapsModulo256",
                    BuildReadRequest(0xFA, 0).frame,
                    {0x13, 0x0B, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0x00, 0x01, 0xF6}},
        RequestCase{"Cancel",
                    BuildActuatorCommand(ActuatorMode::Cancel, 0x66),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0}},
        RequestCase{"RpmControl",
                    BuildActuatorCommand(ActuatorMode::RpmControl, 0x66),
                    {0x15, 0x0B, 0xC0, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBA}},
        RequestCase{"RpmControlSendsLowByteOnly",
                    BuildActuatorCommand(ActuatorMode::RpmControl, 0x166),
                    {0x15, 0x0B, 0xC0, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBA}},
        RequestCase{"FixAdvance",
                    BuildActuatorCommand(ActuatorMode::FixAdvance, 0x20),
                    {0x15, 0x0B, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}},
        RequestCase{"IacCalibration",
                    BuildActuatorCommand(ActuatorMode::IacCalibration, 0x55),
                    {0x15, 0x0B, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x60}},
        RequestCase{"EgrSolControl",
                    BuildActuatorCommand(ActuatorMode::EgrSolControl, 0x55),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0xDE}},
        RequestCase{"EgrStepControl",
                    BuildActuatorCommand(ActuatorMode::EgrStepControl, 0x30),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x30, 0x00, 0xF0}},
        RequestCase{"RadFanControl",
                    BuildActuatorCommand(ActuatorMode::RadFanControl, 0x55),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00, 0x00, 0x00, 0xE0}},
        RequestCase{"CanPurgeControl",
                    BuildActuatorCommand(ActuatorMode::CanPurgeControl, 0x55),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x60}},
        RequestCase{"FuelPumpControl",
                    BuildActuatorCommand(ActuatorMode::FuelPumpControl, 0x1FF),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x04, 0x04, 0x00, 0x00, 0x00, 0xD8}},
        RequestCase{"ModeOutsideRangeCarriesNoData",
                    BuildActuatorCommand(static_cast<ActuatorMode>(9), 0x66),
                    {0x15, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0}}),
    [](const auto& info) { return info.param.name; });

TEST(EcuFrame, ChecksumBringsTheSumToZero) {
  // 0x10 + 0x03 = 0x13, and 0x100 - 0x13 = 0xED.
  EXPECT_EQ(Checksum(Bytes{0x10, 0x03}), 0xED);
  EXPECT_EQ(Checksum(Bytes{0x14, 0x03}), 0xE9);
  EXPECT_EQ(Checksum(Bytes{0x80, 0x80}), 0x00);  // a sum of 256 needs no correction
  // 0x01 + 0xFF = 0x100.
  EXPECT_EQ(Checksum(Bytes{0x01}), 0xFF);
}

TEST(EcuFrame, ReadRequestReturnsTheAddressesItNames) {
  const ReadRequest wrapped = BuildReadRequest(0xFA, 0);
  // Eight addresses from 0xFA run to 0x101, kept modulo 256 as 0x00 and 0x01.
  EXPECT_THAT(wrapped.addressBlock,
              ElementsAreArray<std::uint8_t>({0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0x00, 0x01}));
  // The second argument is added to the first, so the run starts at 3 + 16 = 19. The frame's
  // payload is the same eight addresses.
  const ReadRequest later = BuildReadRequest(3, 16);
  EXPECT_THAT(later.addressBlock, ElementsAreArray<std::uint8_t>({19, 20, 21, 22, 23, 24, 25, 26}));
  EXPECT_THAT(later.frame.payload(), ElementsAreArray(later.addressBlock));
}

TEST(EcuFrame, ThreeByteFrameHasEmptyPayloadAndChecksumThird) {
  const EcuFrame frame = BuildIdentifyRequest();
  EXPECT_EQ(frame.command(), static_cast<std::uint8_t>(EcuCommand::Identify));
  EXPECT_EQ(frame.length(), 3);
  EXPECT_THAT(frame.payload(), IsEmpty());
  // A three-byte frame has an empty payload, and its checksum is its third byte, 0xED.
  EXPECT_EQ(frame.checksum(), 0xED);
}

TEST(EcuFrame, FrameCheckRefusesBadSumsWhateverTheCommand) {
  // Frames of three, four and eleven bytes pass when their sum is zero modulo 256 and fail when
  // the last byte is off by one. An empty frame fails.
  const std::vector<std::pair<Bytes, bool>> cases = {
      {{0x10, 0x03, 0xED}, true},
      {{0x10, 0x03, 0xEE}, false},
      {{0x14, 0x04, 0x00, 0xE8}, true},
      {{0x14, 0x04, 0x01, 0xE7}, true},
      {{0x14, 0x04, 0x01, 0xE8}, false},
      {{0x13, 0x0B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xC6}, true},
      {{0x13, 0x0B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xC7}, false},
      {{0x15, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE1}, false},
      {{}, false},
  };
  for (const auto& [bytes, accepted] : cases) {
    EXPECT_EQ(FrameCheckPasses(bytes), accepted) << ::testing::PrintToString(bytes);
  }
}

TEST(EcuFrame, AReadCycleIsEveryBlockOfEightFromTheBaseToPastTheEnd) {
  const struct {
    int base, end, blocks;
  } cases[] = {{0x00, 0x31, 7}, {0x10, 0x17, 1}, {0x10, 0x18, 2}, {0x20, 0x20, 1}, {0x20, 0x10, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadBlocksPerCycle(c.base, c.end), c.blocks) << c.base << ".." << c.end;
  }
}

TEST(EcuFrame, OnlyTheFourCommandCodesStartAFrame) {
  // All 256 byte values are tried, so any byte besides the four listed must be refused.
  for (int b = 0; b < 256; ++b) {
    const bool command = b == 0x10 || b == 0x13 || b == 0x14 || b == 0x15;
    EXPECT_EQ(IsCommandByte(static_cast<std::uint8_t>(b)), command) << b;
  }
}

}  // namespace
}  // namespace rizazovoz
