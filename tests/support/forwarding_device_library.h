/*
 * Wraps another device library and hands each call to it with the same arguments, returning its
 * status unchanged. A test derives from it and overrides only the calls it wants to watch or
 * alter; the rest keep the wrapped library's behaviour, including blocking and interruption.
 */
#pragma once
// Passes every call on to another device library; tests derive from it to watch or change
// the few calls they care about.
#include "transport/device_library.h"

namespace rizazovoz {

class ForwardingDeviceLibrary : public DeviceLibrary {
 public:
  // Holds a reference without owning the library, so the wrapped library must outlive the wrapper.
  explicit ForwardingDeviceLibrary(DeviceLibrary& inner) : inner_(inner) {}

  DeviceStatus CreateDeviceInfoList(std::uint32_t& count) override {
    return inner_.CreateDeviceInfoList(count);
  }
  DeviceStatus GetDeviceDescription(std::uint32_t index, DeviceDescription& d) override {
    return inner_.GetDeviceDescription(index, d);
  }
  DeviceStatus Open(std::uint32_t index, DeviceHandle& handle) override {
    return inner_.Open(index, handle);
  }
  DeviceStatus Close(DeviceHandle handle) override { return inner_.Close(handle); }
  DeviceStatus SetBaudRate(DeviceHandle handle, std::uint32_t rate) override {
    return inner_.SetBaudRate(handle, rate);
  }
  DeviceStatus SetDataCharacteristics(DeviceHandle handle, std::uint8_t dataBits,
                                      std::uint8_t stopBits, Parity parity) override {
    return inner_.SetDataCharacteristics(handle, dataBits, stopBits, parity);
  }
  DeviceStatus SetTimeouts(DeviceHandle handle, std::chrono::milliseconds read,
                           std::chrono::milliseconds write) override {
    return inner_.SetTimeouts(handle, read, write);
  }
  DeviceStatus GetQueueStatus(DeviceHandle handle, std::size_t& waiting) override {
    return inner_.GetQueueStatus(handle, waiting);
  }
  DeviceStatus Read(DeviceHandle handle, std::uint8_t* buffer, std::size_t count,
                    std::size_t& got) override {
    return inner_.Read(handle, buffer, count, got);
  }
  DeviceStatus Write(DeviceHandle handle, const std::uint8_t* bytes, std::size_t count,
                     std::size_t& written) override {
    return inner_.Write(handle, bytes, count, written);
  }
  DeviceStatus WaitForBytes(DeviceHandle handle, std::chrono::milliseconds timeout) override {
    return inner_.WaitForBytes(handle, timeout);
  }
  // Passed straight on, so a derived class that waits on its own must interrupt that wait itself.
  void InterruptWait() override { inner_.InterruptWait(); }

 private:
  DeviceLibrary& inner_;
};

}  // namespace rizazovoz
