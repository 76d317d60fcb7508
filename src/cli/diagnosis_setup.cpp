/*
 * Prepares the connection diagnosis from the parsed startup options and writes the first lines of
 * its report. MakeDiagnosisSetup either fills `error` and returns with no devices, or fills the
 * doctor's options and a device library of its own built from a copy of the options.
 * DiagnosisHeading then names the interface from those options.
 */
#include "diagnosis_setup.h"

#include "logger/date_time_text.h"
#include "program_devices.h"
#include "rizazovoz_version.h"
#include "transport/baud_rate.h"

namespace rizazovoz {

DiagnosisSetup MakeDiagnosisSetup(const StartupOptions& link, std::string_view baudRateText) {
  DiagnosisSetup setup;
  if (!link.replayPath.empty()) {
    setup.error =
        "a recorded ECU stands in for the interface: there is no connection to "
        "diagnose";
    return setup;
  }
  // The rate is checked before any device is made, so a text that is no baud rate leaves `devices`
  // null.
  const std::optional<std::uint32_t> rate = ParseBaudRate(baudRateText);
  if (!rate) {
    setup.error = "\"" + std::string(baudRateText) + "\" is not a baud rate";
    return setup;
  }
  setup.options.baudRate = *rate;
  setup.options.portPath = link.portPath;
  setup.options.simulated = link.simulate;
  // A copy, so that clearing the capture path does not change the caller's options.
  StartupOptions live = link;
  live.capturePath.clear();  // the diagnosis is no part of a session to record
  setup.devices = MakeDeviceLibrary(live);
  return setup;
}

std::string DiagnosisHeading(const DiagnosisSetup& setup, std::time_t moment) {
  const DoctorOptions& o = setup.options;
  // The simulated interface wins over any port path; with no port path the cable is named by
  // o.description instead.
  std::string interface = o.simulated          ? "the simulated interface"
                          : o.portPath.empty() ? "a cable described \"" + o.description + "\""
                                               : "the port " + o.portPath;
  return "RizazOvoz " + std::string(kVersion) + " connection report, " + LocalDateTimeText(moment) +
         "\nInterface: " + interface + ", at " + std::to_string(o.baudRate) + " baud\n";
}

}  // namespace rizazovoz
