/*
 * Builds and checks the ECU's frames: a command byte, a length byte giving the whole frame's size,
 * the payload, and a last byte that makes all bytes sum to zero modulo 256. The request builders
 * wrap Make; a read request also carries the address block it asks for, and actuator commands
 * always send a full-size payload.
 */
#include "protocol/ecu_frame.h"

#include <algorithm>
#include <cassert>

namespace rizazovoz {

EcuFrame EcuFrame::Make(std::uint8_t command, std::span<const std::uint8_t> payload) {
  assert(payload.size() <= kMaxFramePayload);
  // The assert stops oversized payloads in debug builds; otherwise the payload is cut to
  // kMaxFramePayload.
  const std::size_t count = std::min(payload.size(), kMaxFramePayload);
  EcuFrame frame;
  frame.size_ = kMinFrameLength + count;
  frame.bytes_[0] = command;
  frame.bytes_[1] = static_cast<std::uint8_t>(frame.size_);
  std::copy_n(payload.begin(), count, frame.bytes_.begin() + 2);
  // The checksum covers every byte before it.
  frame.bytes_[frame.size_ - 1] = Checksum({frame.bytes_.data(), frame.size_ - 1});
  return frame;
}

std::uint8_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  // Bytes 0x10 and 0x20 sum to 0x30, giving 0xD0, and 0x30 + 0xD0 wraps to 0; a sum of 0 gives
  // 0x100, which the cast turns into 0.
  return static_cast<std::uint8_t>(0x100 - sum);
}

bool FrameCheckPasses(std::span<const std::uint8_t> frame) {
  // Summing the whole frame, checksum included, must give 0; an empty span is refused because its
  // checksum would also be 0.
  return !frame.empty() && Checksum(frame) == 0;
}

bool IsCommandByte(std::uint8_t byte) {
  // Any byte may be cast; values outside the four listed cases reach the false below.
  switch (static_cast<EcuCommand>(byte)) {
    case EcuCommand::Identify:
    case EcuCommand::ReadBlock:
    case EcuCommand::ResetEcu:
    case EcuCommand::ActuatorTest:
      return true;
  }
  return false;
}

EcuFrame BuildIdentifyRequest() {
  return EcuFrame::Make(static_cast<std::uint8_t>(EcuCommand::Identify), {});
}

EcuFrame BuildResetRequest() {
  return EcuFrame::Make(static_cast<std::uint8_t>(EcuCommand::ResetEcu), {});
}

ReadRequest BuildReadRequest(int baseAddress, int readPosition) {
  AddressBlock block{};
  for (std::size_t k = 0; k < block.size(); ++k) {
    // Unsigned arithmetic: the address wraps modulo 256 whatever the sign of the inputs.
    block[k] = static_cast<std::uint8_t>(static_cast<unsigned>(baseAddress) +
                                         static_cast<unsigned>(readPosition) + k);
  }
  return {EcuFrame::Make(static_cast<std::uint8_t>(EcuCommand::ReadBlock), block), block};
}

int ReadBlocksPerCycle(int baseAddress, int endAddress) {
  // (end − base) / kReadBlockSize + 1, rounding down, so an end at or before the base still gives
  // one block.
  return (endAddress > baseAddress ? endAddress - baseAddress : 0) /
             static_cast<int>(kReadBlockSize) +
         1;
}

EcuFrame BuildActuatorCommand(ActuatorMode mode, int value) {
  // Only the low byte is sent: 300 gives 0x2C and −1 gives 0xFF.
  const auto low = static_cast<std::uint8_t>(static_cast<unsigned>(value));
  // Data bytes 0..7 are frame bytes 2..9; data bytes 2 and 7 are always 0.
  std::array<std::uint8_t, kMaxFramePayload> data{};
  switch (mode) {
    case ActuatorMode::Cancel:
      break;
    case ActuatorMode::RpmControl:
      data[0] = 0xC0;
      data[1] = low;
      break;
    case ActuatorMode::FixAdvance:
      data[0] = low;
      break;
    case ActuatorMode::IacCalibration:
      data[0] = 0x80;
      break;
    case ActuatorMode::EgrSolControl:
      data[3] = data[4] = 0x01;
      break;
    case ActuatorMode::EgrStepControl:
      data[5] = 0xC0;
      data[6] = low;
      break;
    case ActuatorMode::RadFanControl:
      data[3] = data[4] = 0x80;
      break;
    case ActuatorMode::CanPurgeControl:
      data[3] = data[4] = 0x40;
      break;
    case ActuatorMode::FuelPumpControl:
      data[3] = data[4] = 0x04;
      break;
  }
  return EcuFrame::Make(static_cast<std::uint8_t>(EcuCommand::ActuatorTest), data);
}

}  // namespace rizazovoz
