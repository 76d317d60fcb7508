/*
 * Wraps another device library and copies the bytes that cross the line into a CaptureWriter.
 * Every call goes to the wrapped library unchanged, and its status comes back unchanged. Only Read
 * and Write add a step: they hand the bytes the inner call reported to the writer, timed by the
 * shared clock. Listing, opening and device settings leave nothing in the capture.
 */
#include "capture/capturing_device_library.h"

namespace rizazovoz {

// Takes ownership of the wrapped library and the writer. The clock is only referred to, so one
// clock times the records of both directions.
CapturingDeviceLibrary::CapturingDeviceLibrary(std::unique_ptr<DeviceLibrary> inner,
                                               std::unique_ptr<CaptureWriter> writer,
                                               const Clock& clock)
    : inner_(std::move(inner)), clock_(clock), writer_(std::move(writer)) {}

DeviceStatus CapturingDeviceLibrary::CreateDeviceInfoList(std::uint32_t& count) {
  return inner_->CreateDeviceInfoList(count);
}

DeviceStatus CapturingDeviceLibrary::GetDeviceDescription(std::uint32_t index,
                                                          DeviceDescription& description) {
  return inner_->GetDeviceDescription(index, description);
}

DeviceStatus CapturingDeviceLibrary::Open(std::uint32_t index, DeviceHandle& handle) {
  return inner_->Open(index, handle);
}

DeviceStatus CapturingDeviceLibrary::Close(DeviceHandle handle) { return inner_->Close(handle); }

DeviceStatus CapturingDeviceLibrary::SetBaudRate(DeviceHandle handle, std::uint32_t baudRate) {
  return inner_->SetBaudRate(handle, baudRate);
}

DeviceStatus CapturingDeviceLibrary::SetDataCharacteristics(DeviceHandle handle,
                                                            std::uint8_t dataBits,
                                                            std::uint8_t stopBits, Parity parity) {
  return inner_->SetDataCharacteristics(handle, dataBits, stopBits, parity);
}

DeviceStatus CapturingDeviceLibrary::SetTimeouts(DeviceHandle handle,
                                                 std::chrono::milliseconds read,
                                                 std::chrono::milliseconds write) {
  return inner_->SetTimeouts(handle, read, write);
}

DeviceStatus CapturingDeviceLibrary::GetQueueStatus(DeviceHandle handle,
                                                    std::size_t& bytesWaiting) {
  return inner_->GetQueueStatus(handle, bytesWaiting);
}

DeviceStatus CapturingDeviceLibrary::Read(DeviceHandle handle, std::uint8_t* buffer,
                                          std::size_t count, std::size_t& bytesRead) {
  const DeviceStatus status = inner_->Read(handle, buffer, count, bytesRead);
  // Recorded whatever the status, as long as the inner call reports bytes. A reported count above
  // `count` is not recorded, so the span never reaches past `buffer`. The time is taken after the
  // call returns, so a received record carries the moment Read handed the bytes over, not when
  // they reached the device.
  if (bytesRead > 0 && bytesRead <= count) {
    writer_->Record(LineDirection::kReceived, {buffer, bytesRead}, clock_.now());
  }
  return status;
}

DeviceStatus CapturingDeviceLibrary::Write(DeviceHandle handle, const std::uint8_t* bytes,
                                           std::size_t count, std::size_t& bytesWritten) {
  // Timed before the call: the echo may be back before Write returns.
  const Clock::time_point at = clock_.now();
  const DeviceStatus status = inner_->Write(handle, bytes, count, bytesWritten);
  // Only what the inner library took is recorded. Of 8 bytes offered, a write that took 5 records
  // 5, and one that took none records nothing.
  if (bytesWritten > 0 && bytesWritten <= count) {
    writer_->Record(LineDirection::kSent, {bytes, bytesWritten}, at);
  }
  return status;
}

DeviceStatus CapturingDeviceLibrary::WaitForBytes(DeviceHandle handle,
                                                  std::chrono::milliseconds timeout) {
  return inner_->WaitForBytes(handle, timeout);
}

void CapturingDeviceLibrary::InterruptWait() { inner_->InterruptWait(); }

}  // namespace rizazovoz
