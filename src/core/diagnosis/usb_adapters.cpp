/*
 * Lists USB serial adapters by reading sysfs under a given root, with plain file reads and link
 * reads only. Each device under bus/usb/devices, in name order, gets its ids and product string.
 * Its interface directories then supply the first bound driver and the first ttyUSB port. Adapters
 * of the vendor constant, or with a port, are kept. The latency timer and tty driver lookups go
 * through class/tty instead. Anything unreadable gives empty text rather than an error.
 */
#include "diagnosis/usb_adapters.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

// A sysfs attribute's text without the line end the kernel adds; empty when unreadable.
std::string Attribute(const fs::path& path) {
  // Reads the whole file in binary; a missing file yields empty text.
  std::ifstream file(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(file), {});
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The name of the driver a sysfs device is bound to: the last part of its driver link.
std::string DriverOf(const fs::path& device) {
  std::error_code error;
  const fs::path target = fs::read_symlink(device / "driver", error);
  return error ? std::string() : target.filename().string();
}

// A listing error ends the loop with whatever was gathered, possibly nothing. Paths sort as text,
// so "1-10" comes before "1-2".
std::vector<fs::path> SortedEntries(const fs::path& dir) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Fills in the driver and the serial port from the device's interfaces ("1-1:1.0").
void ReadInterfaces(const fs::path& device, UsbAdapter& adapter) {
  // Interfaces are named "<device>:<config>.<interface>", so device "1-1" matches "1-1:1.0". The
  // colon keeps a child device such as "1-1.2" from matching.
  const std::string prefix = device.filename().string() + ":";
  for (const fs::path& interface : SortedEntries(device)) {
    if (!interface.filename().string().starts_with(prefix)) continue;
    // In sorted order, the first interface with a driver decides; later ones do not overwrite it.
    if (adapter.driver.empty()) adapter.driver = DriverOf(interface);
    for (const fs::path& child : SortedEntries(interface)) {
      const std::string name = child.filename().string();
      if (adapter.ttyName.empty() && name.starts_with("ttyUSB")) adapter.ttyName = name;
    }
  }
}

}  // namespace

std::vector<UsbAdapter> FindUsbSerialAdapters(const std::string& sysfsRoot) {
  std::vector<UsbAdapter> adapters;
  for (const fs::path& entry : SortedEntries(fs::path(sysfsRoot) / "bus/usb/devices")) {
    std::error_code error;
    // Entries are links. The attributes are read through the resolved path, while usbName keeps
    // the link's own name.
    const fs::path device = fs::canonical(entry, error);
    if (error || !fs::exists(device / "idVendor", error)) continue;  // an interface, not a device
    UsbAdapter adapter;
    adapter.usbName = entry.filename().string();
    adapter.vendorId = Attribute(device / "idVendor");
    adapter.productId = Attribute(device / "idProduct");
    adapter.description = Attribute(device / "product");
    ReadInterfaces(device, adapter);
    if (adapter.vendorId == kFtdiVendorId || !adapter.ttyName.empty()) {
      adapters.push_back(std::move(adapter));
    }
  }
  return adapters;
}

std::optional<int> LatencyTimerMs(const std::string& sysfsRoot, const std::string& ttyName) {
  const std::string text =
      Attribute(fs::path(sysfsRoot) / "class/tty" / ttyName / "device/latency_timer");
  // Only one to four digits are accepted, which keeps stoi within range. For example, "16" gives
  // 16, while an absent attribute or any other text gives nothing.
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(text);
}

std::string TtyDriver(const std::string& sysfsRoot, const std::string& ttyName) {
  return DriverOf(fs::path(sysfsRoot) / "class/tty" / ttyName / "device");
}

}  // namespace rizazovoz
