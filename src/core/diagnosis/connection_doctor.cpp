/*
 * Runs the seven connection checks one per Tick, each writing its verdict, finding and fix into a
 * fixed row of results_. Checks 1 to 4 read sysfs, /dev and /proc and pass what they learn forward
 * through ttyName_, devicePath_ and talkToLine_. A check that fails marks the rows it makes
 * meaningless as skipped, and Tick then steps over every row that is no longer pending. Checks 5
 * to 7 share one LineProbe, which Tick steps until it is over. ReportLine then fills all three
 * rows, and a slow latency timer held back by check 4 is judged at that point.
 */
#include "diagnosis/connection_doctor.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "diagnosis/port_access.h"
#include "diagnosis/usb_adapters.h"
#include "ecudefs/data_defs.h"
#include "protocol/identity_text.h"

namespace rizazovoz {
namespace {

// A latency timer of at most this many milliseconds passes check 4; a longer one warns.
constexpr int kMaxGoodLatencyMs = 4;

// stat follows symbolic links, so a link to a tty counts; a path that cannot be stat'ed gives
// false.
bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Upper-case pairs separated by single spaces, such as {0x10, 0x03, 0xED} giving "10 03 ED"; empty
// input gives an empty string.
std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// What the answering trial tells of the line: the ECU's turnaround (from the end of our
// request's echo to the start of its answer) and the read exchanges a second the line can
// carry with it, 22 bytes of 10 bits each and the turnaround.
std::string LineFiguresText(const RateTrial& trial) {
  // Nothing is reported without a timed answer or a known rate. Worked at 15625 baud: one byte is
  // 10/15625 s = 0.64 ms, so the 5-byte identity answer takes 3.2 ms. An echoToAnswer of 10 ms
  // leaves a 6.8 ms turnaround, printed as "about 7 ms". One read exchange then takes 22 × 0.64 +
  // 6.8 = 20.88 ms, printed as "48 reads a second".
  if (!trial.echoToAnswer || trial.baudRate == 0) return {};
  constexpr double kIdentityAnswerBytes = 5;
  constexpr double kReadExchangeBytes = 22;
  const double byteSeconds = 10.0 / trial.baudRate;
  // Clamped at zero because echoToAnswer is only good to within one probe step and can come out
  // shorter than the answer's own line time; it is zero when echo and answer land in the same
  // step.
  const double turnaround = std::max(
      0.0, std::chrono::duration<double>(*trial.echoToAnswer).count() -
               kIdentityAnswerBytes * byteSeconds);
  char text[160];
  std::snprintf(text, sizeof text,
                "; it turned round in about %.0f ms, so the line carries at most %.0f reads a "
                "second",
                1000 * turnaround, 1.0 / (kReadExchangeBytes * byteSeconds + turnaround));
  return text;
}

// Joins the rates as "15625 or 7812 baud"; three or more get commas before the last pair ("a, b or
// c baud").
std::string RatesText(const std::vector<RateTrial>& trials) {
  std::string text;
  for (std::size_t k = 0; k < trials.size(); ++k) {
    if (k > 0) text += k + 1 == trials.size() ? " or " : ", ";
    text += std::to_string(trials[k].baudRate);
  }
  return text + " baud";
}

}  // namespace

// Result() numbers the rows 1 to 7 in this order, and each check writes its row by number, so the
// titles must stay in check order.
ConnectionDoctor::ConnectionDoctor(DoctorOptions options, DeviceLibrary& lineDevices)
    : options_(std::move(options)), lineDevices_(lineDevices) {
  for (const char* title : {"Cable", "Serial port", "Opening the port", "Latency timer", "Echo",
                            "ECU answer", "ECU identity"}) {
    results_.push_back(CheckResult{title, Verdict::kPending, {}, {}});
  }
}

bool ConnectionDoctor::Tick(time_point now) {
  if (finished()) return true;
  // next_ counts finished checks, so next_ + 1 is the check due; a check already decided by an
  // earlier one never reaches this switch, because the loop below steps over it.
  switch (next_ + 1) {
    case 1:
      CheckCable();
      break;
    case 2:
      // A port given with --port is examined as it stands; otherwise the tty name found by check 1
      // is looked up under devDir.
      options_.portPath.empty() ? CheckSerialPort() : CheckGivenPort();
      break;
    case 3:
      CheckPortOpens();
      break;
    case 4:
      CheckLatency();
      break;
    default:  // 5 to 7: one conversation decides all three
      // talkToLine_ is cleared only when check 3 fails or when check 1 finds nothing but an FTDI
      // adapter, so the reason names whichever of the two happened.
      if (!talkToLine_) {
        SkipFrom(
            5, Result(3).verdict == Verdict::kFailed
                   ? "the port does not open"
                   : "the program talks only to a cable described " + Quoted(options_.description));
        break;
      }
      // Built on the first tick of check 5, with the stored rate tried first, and kept across
      // ticks until the probe is over.
      if (!probe_) {
        probe_.emplace(lineDevices_, options_.description, RatesToTry(options_.baudRate));
      }
      // Still under way: return without advancing next_, so the next tick steps the same probe.
      if (!probe_->Step(now)) return false;
      ReportLine(probe_->result());
      // Check 4 was left pending when its timer was slow and the line was still to be tried, and
      // it is decided here. The probe is reset only afterwards, because the result passed in
      // refers into it.
      if (latencyAtRest_) CheckLatencyAfterOpen(probe_->result());
      probe_.reset();
      break;
  }
  // Checks that an earlier one decided take no turn of their own.
  do {
    // Always moves past the check just run, then past any later row already decided, so one tick
    // can end the run. For example, when check 1 finds no cable, rows 2 to 7 are skipped and next_
    // goes straight to 7.
    ++next_;
  } while (!finished() && Result(next_ + 1).verdict != Verdict::kPending);
  return finished();
}

// Only pending rows are overwritten, so a failure already written for a later check, such as check
// 2 set by CheckCable, keeps its own finding and fix.
void ConnectionDoctor::SkipFrom(int first, const std::string& reason) {
  for (int check = first; check <= kCheckCount; ++check) {
    CheckResult& result = Result(check);
    if (result.verdict == Verdict::kPending) result = {result.title, Verdict::kSkipped, reason, {}};
  }
}

void ConnectionDoctor::CheckCable() {
  CheckResult& result = Result(1);
  // A simulated interface skips checks 2 to 4 here but leaves talkToLine_ set, so checks 5 to 7
  // still talk through the device library.
  if (options_.simulated) {
    result.verdict = Verdict::kSkipped;
    result.finding = "the simulated interface stands in for the cable";
    for (int check = 2; check <= 4; ++check) {
      Result(check).verdict = Verdict::kSkipped;
      Result(check).finding = "nothing on this computer to check for a simulated interface";
    }
    return;
  }
  // With --port the cable is not searched for by description. The path existing is enough for
  // check 1, and it becomes the port that check 3 opens. A missing path, or one whose existence
  // cannot be determined, fails and skips every later check.
  if (!options_.portPath.empty()) {
    if (std::error_code error; std::filesystem::exists(options_.portPath, error)) {
      result.verdict = Verdict::kPassed;
      result.finding = "the port given with --port, " + options_.portPath + ", exists";
      devicePath_ = options_.portPath;
    } else {
      result.verdict = Verdict::kFailed;
      result.finding = options_.portPath + " (given with --port) does not exist";
      result.fix = "Check the path: `ls /dev/ttyUSB*` lists the USB serial ports.";
      SkipFrom(2, "no port");
    }
    return;
  }

  const std::vector<UsbAdapter> adapters = FindUsbSerialAdapters(options_.sysfsRoot);
  const UsbAdapter* cable = nullptr;
  const UsbAdapter* ftdi = nullptr;
  // The first adapter with the expected description is the cable. The first FTDI adapter is kept
  // only as a fallback, and a matching cable anywhere in the list wins over it.
  for (const UsbAdapter& adapter : adapters) {
    if (adapter.description == options_.description && cable == nullptr) cable = &adapter;
    if (adapter.vendorId == kFtdiVendorId && ftdi == nullptr) ftdi = &adapter;
  }
  const UsbAdapter* target = cable != nullptr ? cable : ftdi;
  if (target != nullptr) {
    const std::string what =
        "(USB " + target->vendorId + ":" + target->productId + ") on USB port " + target->usbName;
    if (cable != nullptr) {
      result.verdict = Verdict::kPassed;
      result.finding = Quoted(options_.description) + " " + what;
    } else {
      result.verdict = Verdict::kFailed;
      result.finding = "no cable described " + Quoted(options_.description) + "; an FTDI adapter " +
                       (ftdi->description.empty() ? "with no description"
                                                  : "described " + Quoted(ftdi->description)) +
                       " " + what + " is plugged in";
      const std::string port =
          ftdi->ttyName.empty() ? "/dev/ttyUSB<n>" : options_.devDir + "/" + ftdi->ttyName;
      result.fix =
          "If it is your cable, its description was never programmed: start the "
          "program with `--port " +
          port + "` and it is taken as the interface.";
      // Checks 2 to 4 still run on this adapter's port. The line conversation, however, looks the
      // interface up by options_.description, which this adapter does not carry, so checks 5 to 7
      // are skipped.
      talkToLine_ = false;
    }
    ttyName_ = target->ttyName;
    // The check of its serial port needs the adapter's driver as well.
    if (target->ttyName.empty()) {
      CheckResult& port = Result(2);
      port.verdict = Verdict::kFailed;
      if (target->driver.empty()) {
        port.finding = "the kernel made no serial port for it: no driver is bound to it";
        port.fix =
            "Load the kernel's FTDI serial driver with `sudo modprobe ftdi_sio`, then "
            "replug the cable. If the port goes again at once, brltty (for braille "
            "displays) may be taking it: `sudo apt remove brltty` if no braille "
            "display is used.";
      } else {
        port.finding = "the cable is held by the driver " + target->driver +
                       ", not by the kernel's FTDI serial driver";
        port.fix =
            "Another program took the cable over directly through USB: close it and "
            "replug the cable.";
      }
      SkipFrom(3, "no serial port");
    }
    return;
  }

  // No adapter matched the description and none is FTDI. Any other USB serial adapters are listed
  // with their tty names, so the user can pick one for --port.
  result.verdict = Verdict::kFailed;
  std::string others;
  for (const UsbAdapter& adapter : adapters) {
    others +=
        (others.empty() ? "" : ", ") + Quoted(adapter.description) + " (" + adapter.ttyName + ")";
  }
  result.finding = "no " + Quoted(options_.description) + " cable on USB" +
                   (others.empty() ? "" : "; other USB serial adapters: " + others);
  result.fix =
      "Plug the cable into a USB port of this computer and into the car. Once the "
      "computer sees it, `lsusb` lists a device 0403:6001 or similar; if it never "
      "does, try another USB port.";
  if (!others.empty()) {
    result.fix +=
        " If one of the adapters above is your cable, start the program with "
        "`--port /dev/ttyUSB<n>`.";
  }
  SkipFrom(2, "no cable");
}

void ConnectionDoctor::CheckSerialPort() {
  CheckResult& result = Result(2);
  // Runs only without --port and after check 1 set ttyName_. The kernel knowing the tty is not
  // enough: the file under devDir must be a character device for check 3 to open it.
  const std::string path = options_.devDir + "/" + ttyName_;
  const std::string driver = TtyDriver(options_.sysfsRoot, ttyName_);
  if (!IsCharacterDevice(path)) {
    result.verdict = Verdict::kFailed;
    result.finding = "the kernel made " + ttyName_ + ", but " + path + " does not exist";
    result.fix =
        "udev has not made the device file: replug the cable; `udevadm info "
        "/sys/class/tty/" +
        ttyName_ + "` shows what udev knows of it.";
    SkipFrom(3, "no serial port");
    return;
  }
  result.verdict = Verdict::kPassed;
  result.finding = path + (driver.empty() ? "" : ", made by the driver " + driver);
  devicePath_ = path;
}

void ConnectionDoctor::CheckGivenPort() {
  CheckResult& result = Result(2);
  if (!IsCharacterDevice(options_.portPath)) {
    result.verdict = Verdict::kFailed;
    result.finding = options_.portPath + " is not a serial device";
    result.fix = "Give --port the serial port's device file, such as /dev/ttyUSB0.";
    SkipFrom(3, "no serial port");
    return;
  }
  std::error_code error;
  // canonical resolves links, such as a by-id path, to the real tty name. On error the name is
  // empty and no driver is looked up.
  const std::string name = std::filesystem::canonical(options_.portPath, error).filename().string();
  const std::string driver = error ? std::string() : TtyDriver(options_.sysfsRoot, name);
  result.verdict = Verdict::kPassed;
  // ttyName_ is set only for a ttyUSB port with a known driver, and check 4 reads a latency timer
  // only when ttyName_ is set. Any other character device still passes.
  if (name.starts_with("ttyUSB") && !driver.empty()) {
    ttyName_ = name;
    result.finding = options_.portPath + " is " + name + ", made by the driver " + driver;
  } else {
    result.finding = options_.portPath + " is a serial device, not a USB serial port";
  }
}

void ConnectionDoctor::CheckPortOpens() {
  // Qualified so that it calls the free function rather than this member. Its result replaces the
  // whole row, and a failed open stops the line checks.
  Result(3) = rizazovoz::CheckPortOpens(devicePath_, options_.procRoot);
  if (Result(3).verdict == Verdict::kFailed) talkToLine_ = false;
}

void ConnectionDoctor::CheckLatency() {
  CheckResult& result = Result(4);
  // With no tty name there is no timer to read, so the check is skipped rather than failed.
  const std::optional<int> latency =
      ttyName_.empty() ? std::nullopt : LatencyTimerMs(options_.sysfsRoot, ttyName_);
  if (!latency) {
    result.verdict = Verdict::kSkipped;
    result.finding = "the port has no latency timer (not an FTDI adapter's port)";
  } else if (*latency <= kMaxGoodLatencyMs) {
    result.verdict = Verdict::kPassed;
    result.finding = std::to_string(*latency) + " ms";
  } else if (talkToLine_) {
    // Opening the port asks the driver for its low-latency mode, which sets the timer to
    // 1 ms: what counts is the timer once the line checks have opened the port.
    latencyAtRest_ = *latency;
  } else {
    WarnOfSlowLatency(std::to_string(*latency) + " ms");
  }
}

void ConnectionDoctor::CheckLatencyAfterOpen(const LineProbeResult& line) {
  // Called only with latencyAtRest_ set. It passes only when the probe opened the interface and
  // the reread timer is short: for example, 16 ms at rest and 1 ms on reread reads "1 ms with the
  // port open (16 ms while closed)". Otherwise it warns with the reread value, or with the at-rest
  // value when the timer cannot be reread.
  const int atRest = *latencyAtRest_;
  const std::optional<int> open = LatencyTimerMs(options_.sysfsRoot, ttyName_);
  const bool opened = line.interfaceFound && line.openError.empty();
  if (opened && open && *open <= kMaxGoodLatencyMs) {
    CheckResult& result = Result(4);
    result.verdict = Verdict::kPassed;
    result.finding = std::to_string(*open) + " ms with the port open (" + std::to_string(atRest) +
                     " ms while closed): the program switches the driver to its low-latency "
                     "mode whenever it opens the port";
    return;
  }
  WarnOfSlowLatency(std::to_string(open.value_or(atRest)) +
                    (opened ? " ms, also with the port open: the driver did not take the "
                              "low-latency mode the program asks for"
                            : " ms"));
}

void ConnectionDoctor::WarnOfSlowLatency(const std::string& finding) {
  CheckResult& result = Result(4);
  result.verdict = Verdict::kWarning;
  result.finding = finding +
                   ": the adapter holds received bytes that long before passing them on, "
                   "which delays every answer";
  // The command names the adapter's own tty. ttyName_ is always set when this warning is reached,
  // because check 4 reads a timer only with ttyName_ set.
  result.fix =
      "Install the rizazovoz package: its udev rule sets 1 ms whenever the cable is "
      "plugged in. Until the cable is replugged: `echo 1 | sudo tee "
      "/sys/bus/usb-serial/devices/" +
      ttyName_ + "/latency_timer`.";
}

void ConnectionDoctor::ReportLine(const LineProbeResult& line) {
  CheckResult& echo = Result(5);
  CheckResult& answer = Result(6);
  CheckResult& identity = Result(7);
  // Without an opened interface there was no conversation: check 5 fails and checks 6 and 7 are
  // skipped.
  if (!line.interfaceFound || !line.openError.empty()) {
    echo.verdict = Verdict::kFailed;
    echo.finding =
        !line.interfaceFound
            ? "no interface described " + Quoted(options_.description) + " is listed"
            : "the interface would not open and take the line settings (" + line.openError + ")";
    echo.fix = "Replug the cable and run the diagnosis again.";
    SkipFrom(6, "no conversation");
    return;
  }
  const RateTrial* answered = line.Answered();
  // Bytes kept from every trial, up to 32 per rate, pooled to tell noise from silence when no
  // trial echoed.
  std::vector<std::uint8_t> heard;
  for (const RateTrial& trial : line.trials) {
    heard.insert(heard.end(), trial.received.begin(), trial.received.end());
  }

  // Ordered from best to worst. Any echoing trial passes. An answer with no echo means the cable
  // is wired without the shared line's echo. Bytes that are not the request mean noise. Nothing at
  // all points at power or wiring.
  if (line.AnyEcho()) {
    echo.verdict = Verdict::kPassed;
    echo.finding =
        "the identity request (10 03 ED) came back: the interface is powered "
        "and on the line";
  } else if (answered != nullptr) {
    echo.verdict = Verdict::kFailed;
    echo.finding = "the ECU answers, but what is sent does not come back";
    echo.fix =
        "The program expects the shared line's echo of every request; this cable is "
        "wired another way. Use an interface whose line echoes.";
  } else if (!heard.empty()) {
    echo.verdict = Verdict::kFailed;
    echo.finding = "bytes came back, but not the request: " + HexBytes(heard);
    echo.fix =
        "Noise on the line: check the cable's plugs, and that no other tester is "
        "connected to the diagnostic socket.";
  } else {
    echo.verdict = Verdict::kFailed;
    echo.finding =
        "nothing came back: the interface's vehicle side has no power, or it is "
        "not wired to the line";
    echo.fix =
        "The cable takes its power from the diagnostic socket: check that it is pushed "
        "fully home and that the socket has 12 V (its fuse). On a bench, check the "
        "ECU's supply, ground and the line's wiring.";
  }
  // Appended whatever check 5's verdict is, so a passed echo can still carry this fix.
  if (line.lostMidway) {
    echo.fix += " The interface went away during the test: replug it.";
  }

  if (answered == nullptr) {
    // When nothing at all came back, the ECU's silence adds nothing to check 5's failure, so check
    // 6 is skipped rather than failed.
    if (!line.AnyEcho() && heard.empty()) {
      answer = {answer.title, Verdict::kSkipped, "nothing came back at all", {}};
    } else {
      answer.verdict = Verdict::kFailed;
      answer.finding = "no answer at " + RatesText(line.trials);
      answer.fix =
          "Switch the ignition on (the engine need not run) and run the diagnosis "
          "again. Check that the cable is in the engine ECU's diagnostic socket.";
    }
    identity = {identity.title, Verdict::kSkipped, "no answer", {}};
    return;
  }
  const std::string rate = std::to_string(answered->baudRate);
  // The first trial is the stored rate, since Tick builds the rate list with RatesToTry. An answer
  // in a later trial means the stored rate is wrong, so check 6 fails and names the rate that
  // worked, while check 7 still reads the identity.
  if (answered == &line.trials.front()) {
    answer.verdict = Verdict::kPassed;
    answer.finding = "the ECU answered at " + rate + " baud" + LineFiguresText(*answered);
  } else {
    answer.verdict = Verdict::kFailed;
    answer.finding = "the ECU answers at " + rate + " baud, not at " +
                     std::to_string(options_.baudRate) + " as set";
    answer.fix = "Choose " + rate + " in Comms > Setup (rizazovoz-log: `--baud " + rate + "`).";
  }

  // Answered() returns only a trial whose identity is set, so both bytes are there.
  const std::string text = IdentityText((*answered->identity)[0], (*answered->identity)[1]);
  switch (DataDefs::ClassOf(text)) {
    case EcuClass::kFull:
      identity.verdict = Verdict::kPassed;
      identity.finding = "ECU " + text + ", fully described (class 1)";
      break;
    case EcuClass::kObd2:
      identity.verdict = Verdict::kWarning;
      identity.finding = "ECU " + text +
                         " is an OBD2 ECU (class 2): the program connects, "
                         "with limited functionality";
      identity.fix = "Nothing to mend on this computer: such an ECU offers less.";
      break;
    case EcuClass::kNotListed:
      identity.verdict = Verdict::kWarning;
      identity.finding = "ECU " + text +
                         " is not one the tables describe: the program "
                         "connects, but shows only its raw bytes";
      identity.fix =
          "Nothing to mend on this computer: send this report to the developers "
          "so that the ECU can be described.";
      break;
  }
}

}  // namespace rizazovoz
