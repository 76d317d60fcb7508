#pragma once
// Says why the program cannot reach the ECU, step by step, as a technician would check it:
//   1 the cable is plugged in (a USB device described "RUZ Interface", or else which FTDI
//     adapter is), 2 the kernel made a serial port for it, 3 this user may open the port and
//     no other program holds it, 4 the adapter's latency timer is short, 5 the interface
//     echoes a request (it is powered and wired), 6 the ECU answers, at the stored rate or
//     the other one, 7 the ECU is one the tables describe.
// Each check gets a verdict and, when it does not pass, the fix in plain words.
//
// Checks 1 to 4 read sysfs, /dev and /proc; 5 to 7 talk through a device library of their
// own, so the diagnosis must run only while the program's link is closed. Tick() does one
// check, or one step of the conversation, and returns at once.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnosis/check_result.h"
#include "diagnosis/line_probe.h"
#include "transport/device_library.h"

namespace rizazovoz {

struct DoctorOptions {
  std::string sysfsRoot = "/sys";
  std::string devDir = "/dev";
  std::string procRoot = "/proc";
  // The port given with --port, which the program lists as the interface: checked in place
  // of a cable found by its description.
  std::string portPath;
  // A simulated interface: there is no cable or port on the computer to check.
  bool simulated = false;
  std::uint32_t baudRate = 15625;  // the rate the program connects at
  std::string description = "RUZ Interface";
};

class ConnectionDoctor {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  static constexpr int kCheckCount = 7;

  // The devices (for checks 5 to 7) must outlive the doctor.
  ConnectionDoctor(DoctorOptions options, DeviceLibrary& lineDevices);

  // Runs the next check, or the next step of the one under way; true once all are done.
  bool Tick(time_point now);
  bool finished() const { return next_ == kCheckCount; }
  // Always seven, in order; those not reached yet are pending.
  const std::vector<CheckResult>& results() const { return results_; }

 private:
  void CheckCable();
  void CheckSerialPort();
  void CheckGivenPort();
  void CheckPortOpens();
  void CheckLatency();
  // A slow timer is decided once the line checks have opened the port, as the program does.
  void CheckLatencyAfterOpen(const LineProbeResult& line);
  void WarnOfSlowLatency(const std::string& finding);
  void ReportLine(const LineProbeResult& line);
  // Marks every check from `first` on as skipped for this reason.
  void SkipFrom(int first, const std::string& reason);
  CheckResult& Result(int check) { return results_[static_cast<std::size_t>(check - 1)]; }

  const DoctorOptions options_;
  DeviceLibrary& lineDevices_;
  std::vector<CheckResult> results_;
  int next_ = 0;            // checks done
  std::string ttyName_;     // the cable's ttyUSB<n>, once found
  std::string devicePath_;  // the port to open, once found
  bool talkToLine_ = true;  // checks 5 to 7 can run
  std::optional<int> latencyAtRest_;  // a slow timer, to be read again with the port open
  std::optional<LineProbe> probe_;
};

}  // namespace rizazovoz
