#pragma once
// A recorded ECU in place of the cable: one interface, described "RUZ Interface", whose line
// echoes every byte sent (as the cable does) and answers each complete request at once, as
// the ECU answered at the timeline's position in the recording: the identity, the requested
// addresses' bytes, and an acknowledgement for a reset or an actuator command, which reach
// no car.
//
// Thread-safe: every call may come from any thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "capture/replay_answers.h"
#include "capture/replay_timeline.h"
#include "protocol/ecu_frame.h"
#include "protocol/frame_receiver.h"
#include "transport/device_library.h"

namespace rizazovoz {

class ReplayDeviceLibrary final : public DeviceLibrary {
 public:
  // The timeline must outlive the library.
  ReplayDeviceLibrary(std::shared_ptr<const ReplayAnswers> answers, const ReplayTimeline& timeline);

  // Every answer has been read, and the reader has come back for more since (so it has
  // handed on what it read).
  bool Settled() const;
  // Bytes handed to Write so far, whether or not the device took them.
  std::size_t bytesOffered() const;

  DeviceStatus CreateDeviceInfoList(std::uint32_t& count) override;
  DeviceStatus GetDeviceDescription(std::uint32_t index, DeviceDescription& description) override;
  DeviceStatus Open(std::uint32_t index, DeviceHandle& handle) override;
  DeviceStatus Close(DeviceHandle handle) override;
  DeviceStatus SetBaudRate(DeviceHandle handle, std::uint32_t baudRate) override;
  DeviceStatus SetDataCharacteristics(DeviceHandle handle, std::uint8_t dataBits,
                                      std::uint8_t stopBits, Parity parity) override;
  DeviceStatus SetTimeouts(DeviceHandle handle, std::chrono::milliseconds read,
                           std::chrono::milliseconds write) override;
  DeviceStatus GetQueueStatus(DeviceHandle handle, std::size_t& bytesWaiting) override;
  DeviceStatus Read(DeviceHandle handle, std::uint8_t* buffer, std::size_t count,
                    std::size_t& bytesRead) override;
  DeviceStatus Write(DeviceHandle handle, const std::uint8_t* bytes, std::size_t count,
                     std::size_t& bytesWritten) override;
  DeviceStatus WaitForBytes(DeviceHandle handle, std::chrono::milliseconds timeout) override;
  void InterruptWait() override;

 private:
  static constexpr std::size_t kOutputCapacity = 1024;

  DeviceStatus Check(DeviceHandle handle) const;  // called with the lock held
  EcuFrame Answer(const EcuFrame& request) const;
  void Emit(std::span<const std::uint8_t> bytes);

  const std::shared_ptr<const ReplayAnswers> answers_;
  const ReplayTimeline& timeline_;

  mutable std::mutex mutex_;
  std::condition_variable bytesOrInterrupt_;
  DeviceHandle open_ = DeviceHandle::kNone;
  std::uint32_t lastHandle_ = 0;
  FrameReceiver receiver_;
  std::deque<std::uint8_t> output_;  // echoes and answers, not yet read
  bool interruptPending_ = false;
  bool deliveredSinceLastCall_ = false;
  std::size_t bytesOffered_ = 0;
};

}  // namespace rizazovoz
