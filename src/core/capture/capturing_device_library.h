#pragma once
// A device library that passes every call on to another and records the bytes that cross
// the line, in both directions, into a capture file: what Write took and what Read gave.
// It runs wherever the wrapped library runs (the link thread); recording never waits on the
// disk (CaptureWriter).
#include <memory>

#include "capture/capture_writer.h"
#include "sim/clock.h"
#include "transport/device_library.h"

namespace rizazovoz {

class CapturingDeviceLibrary final : public DeviceLibrary {
 public:
  // The clock times the records; it must outlive this library.
  CapturingDeviceLibrary(std::unique_ptr<DeviceLibrary> inner,
                         std::unique_ptr<CaptureWriter> writer, const Clock& clock);

  // Writes the rest of the capture and closes it; the first write failure, if any. The
  // line is no longer recorded.
  std::string FinishCapture() { return writer_->Close(); }
  // A marker the user dropped, with its note (may be empty): now, or at `at` (a note typed
  // afterwards goes with the moment of the key). Never waits on the disk.
  void RecordMarker(std::string_view note) { writer_->RecordMarker(note, clock_.now()); }
  void RecordMarker(std::string_view note, Clock::time_point at) {
    writer_->RecordMarker(note, at);
  }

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
  std::unique_ptr<DeviceLibrary> inner_;
  const Clock& clock_;
  std::unique_ptr<CaptureWriter> writer_;  // last: its final chunk goes out first
};

}  // namespace rizazovoz
