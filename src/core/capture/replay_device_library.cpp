/*
 * Plays a recorded ECU behind the device-library interface: one device at index 0, open at most
 * once at a time. Write puts each byte into the output queue as the line's echo and also into a
 * frame receiver. Each request the receiver completes is answered from ReplayAnswers at the
 * timeline's current position, and the answer is queued behind the echo. Read and GetQueueStatus
 * drain and report that queue, and WaitForBytes blocks on it. One mutex guards all state.
 */
#include "capture/replay_device_library.h"

#include <algorithm>
#include <array>

#include "transport/link_status.h"

namespace rizazovoz {

ReplayDeviceLibrary::ReplayDeviceLibrary(std::shared_ptr<const ReplayAnswers> answers,
                                         const ReplayTimeline& timeline)
    : answers_(std::move(answers)), timeline_(timeline) {}

bool ReplayDeviceLibrary::Settled() const {
  std::lock_guard lock(mutex_);
  // Two things must hold. First, no bytes have been handed out since the reader last came back; a
  // later listing, Open, Close, GetQueueStatus or WaitForBytes clears the flag. Second, nothing is
  // left to read while a device is open. With no device open, leftover bytes do not count.
  return !deliveredSinceLastCall_ && (open_ == DeviceHandle::kNone || output_.empty());
}

std::size_t ReplayDeviceLibrary::bytesOffered() const {
  std::lock_guard lock(mutex_);
  return bytesOffered_;
}

DeviceStatus ReplayDeviceLibrary::Check(DeviceHandle handle) const {
  if (handle == DeviceHandle::kNone || handle != open_) return DeviceStatus::kInvalidHandle;
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::CreateDeviceInfoList(std::uint32_t& count) {
  std::lock_guard lock(mutex_);
  deliveredSinceLastCall_ = false;
  count = 1;
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::GetDeviceDescription(std::uint32_t index,
                                                       DeviceDescription& description) {
  if (index != 0) return DeviceStatus::kDeviceNotFound;
  description.Assign(kInterfaceDescription);
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::Open(std::uint32_t index, DeviceHandle& handle) {
  std::lock_guard lock(mutex_);
  if (index != 0 || open_ != DeviceHandle::kNone) return DeviceStatus::kDeviceNotFound;
  if (++lastHandle_ == 0) ++lastHandle_;
  open_ = static_cast<DeviceHandle>(lastHandle_);
  // A fresh session starts with no half-received request and no leftover echoes or answers.
  receiver_.Reset();
  output_.clear();
  deliveredSinceLastCall_ = false;
  handle = open_;
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::Close(DeviceHandle handle) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // Unread bytes stay queued but cannot be read through any handle; the next Open discards them.
  open_ = DeviceHandle::kNone;
  deliveredSinceLastCall_ = false;
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::SetBaudRate(DeviceHandle handle, std::uint32_t baudRate) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  return baudRate == 0 ? DeviceStatus::kInvalidParameter : DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::SetDataCharacteristics(DeviceHandle handle, std::uint8_t dataBits,
                                                         std::uint8_t stopBits, Parity) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // Parity is not looked at; only 7 or 8 data bits and 1 or 2 stop bits pass.
  if ((dataBits != 7 && dataBits != 8) || (stopBits != 1 && stopBits != 2)) {
    return DeviceStatus::kInvalidParameter;
  }
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::SetTimeouts(DeviceHandle handle, std::chrono::milliseconds,
                                              std::chrono::milliseconds) {
  std::lock_guard lock(mutex_);
  return Check(handle);
}

DeviceStatus ReplayDeviceLibrary::GetQueueStatus(DeviceHandle handle, std::size_t& bytesWaiting) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  deliveredSinceLastCall_ = false;
  bytesWaiting = output_.size();
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::Read(DeviceHandle handle, std::uint8_t* buffer, std::size_t count,
                                       std::size_t& bytesRead) {
  std::lock_guard lock(mutex_);
  bytesRead = 0;
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  bytesRead = std::min(count, output_.size());
  std::copy_n(output_.begin(), bytesRead, buffer);
  output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(bytesRead));
  if (bytesRead > 0) deliveredSinceLastCall_ = true;
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::Write(DeviceHandle handle, const std::uint8_t* bytes,
                                        std::size_t count, std::size_t& bytesWritten) {
  {
    std::lock_guard lock(mutex_);
    bytesWritten = 0;
    // Counted before the handle is checked, so a write to a stale handle still adds to
    // bytesOffered. LockstepLink compares this count with what it queued.
    bytesOffered_ += count;
    if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
    Emit({bytes, count});  // the shared line hands every byte straight back
    for (std::size_t i = 0; i < count; ++i) {
      // A request split over several Write calls is answered on the call that brings its last
      // byte. When one call holds two requests, both answers follow the single echo of all its
      // bytes.
      if (const std::optional<EcuFrame> request = receiver_.Feed(bytes[i])) {
        Emit(Answer(*request).bytes());
      }
    }
    bytesWritten = count;
  }
  bytesOrInterrupt_.notify_all();
  return DeviceStatus::kOk;
}

DeviceStatus ReplayDeviceLibrary::WaitForBytes(DeviceHandle handle,
                                               std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  deliveredSinceLastCall_ = false;
  // The handle is part of the condition, so a handle no longer open ends the wait whenever the
  // condition is evaluated.
  bytesOrInterrupt_.wait_for(lock, timeout, [&] {
    return Check(handle) != DeviceStatus::kOk || !output_.empty() || interruptPending_;
  });
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // Bytes take precedence over an interrupt, which then stays pending for the next wait.
  if (!output_.empty()) return DeviceStatus::kOk;
  if (interruptPending_) {
    interruptPending_ = false;
    return DeviceStatus::kInterrupted;
  }
  return DeviceStatus::kTimeout;
}

void ReplayDeviceLibrary::InterruptWait() {
  {
    std::lock_guard lock(mutex_);
    interruptPending_ = true;
  }
  bytesOrInterrupt_.notify_all();
}

EcuFrame ReplayDeviceLibrary::Answer(const EcuFrame& request) const {
  // Every request is answered at the single position read here. ReplayAnswers times values by when
  // each request was sent, so the answer matches that moment of the recording.
  const std::int64_t at = timeline_.positionMicros();
  const std::span<const std::uint8_t> data = request.payload();
  switch (static_cast<EcuCommand>(request.command())) {
    case EcuCommand::Identify: {
      const auto identity = answers_->IdentityAt(at).value_or(std::array<std::uint8_t, 2>{});
      return EcuFrame::Make(request.command(), identity);
    }
    case EcuCommand::ReadBlock: {
      // One byte per requested address, in request order. For example, addresses 0x10 and 0x20
      // give a two-byte payload of their values at `at`, with 0 for an address never read.
      std::array<std::uint8_t, kMaxFramePayload> values{};
      for (std::size_t k = 0; k < data.size(); ++k) values[k] = answers_->ValueAt(data[k], at);
      return EcuFrame::Make(request.command(), std::span(values.data(), data.size()));
    }
    case EcuCommand::ResetEcu: {
      const std::uint8_t success = 0;
      return EcuFrame::Make(request.command(), std::span(&success, 1));
    }
    case EcuCommand::ActuatorTest:
      break;
  }
  // Also reached by any command value not among the cases, which gets an empty payload.
  return EcuFrame::Make(request.command(), {});  // the actuator command's acknowledgement
}

void ReplayDeviceLibrary::Emit(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    // Once 1024 bytes wait unread, the rest of this span is dropped, as are any further emits
    // until Read makes room; an answer may be cut short.
    if (output_.size() == kOutputCapacity) return;  // nobody reads: the line loses the rest
    output_.push_back(byte);
  }
}

}  // namespace rizazovoz
