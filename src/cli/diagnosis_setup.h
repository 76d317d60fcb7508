#pragma once
// The connection diagnosis as the command line chooses the interface: the USB serial ports
// (and the one given with --port) or the simulated interface. Its devices are its own, never
// the link thread's, so it may run only while the program's link is closed.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "diagnosis/connection_doctor.h"
#include "startup_options.h"
#include "transport/device_library.h"

namespace rizazovoz {

struct DiagnosisSetup {
  DoctorOptions options;
  std::unique_ptr<DeviceLibrary> devices;  // null when `error` says why there is nothing to check
  std::string error;
};

DiagnosisSetup MakeDiagnosisSetup(const StartupOptions& link, std::string_view baudRateText);

// The report's first lines: what was diagnosed, and when.
std::string DiagnosisHeading(const DiagnosisSetup& setup, std::time_t moment);

}  // namespace rizazovoz
