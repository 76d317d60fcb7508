#pragma once
// What sysfs tells of the USB serial adapters plugged in: each USB device's vendor, product
// and description, the driver bound to it and the serial port (ttyUSB<n>) made for it.
// Reads files only; nothing is opened for writing.
#include <optional>
#include <string>
#include <vector>

namespace rizazovoz {

inline constexpr std::string_view kFtdiVendorId = "0403";
inline constexpr std::string_view kFtdiDriver = "ftdi_sio";

struct UsbAdapter {
  std::string usbName;      // the device's sysfs name, its place on the bus ("1-1.2")
  std::string vendorId;     // four hexadecimal digits, as sysfs writes them ("0403")
  std::string productId;    // "6001"
  std::string description;  // the product string; empty when it has none
  std::string driver;       // the driver of its first interface that has one; empty: none
  std::string ttyName;      // "ttyUSB0" when a serial port was made for it; empty: none
};

// Every USB device from the FTDI vendor, and every other one that has a ttyUSB port, in the
// order of their sysfs names.
std::vector<UsbAdapter> FindUsbSerialAdapters(const std::string& sysfsRoot);

// The latency timer of a ttyUSB port in milliseconds; nothing where the driver has none.
std::optional<int> LatencyTimerMs(const std::string& sysfsRoot, const std::string& ttyName);

// The driver of a tty port ("ftdi_sio"); empty when sysfs does not name one.
std::string TtyDriver(const std::string& sysfsRoot, const std::string& ttyName);

}  // namespace rizazovoz
