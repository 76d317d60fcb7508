/*
 * Puts the device library interface over one SimulatedEcu, under mutex_ and with no thread of its
 * own: the reading calls bring the ECU up to the clock's present time before looking at its
 * output. Open, Close, Unplug and Check keep at most one open handle. WaitForBytes sleeps on
 * bytesOrInterrupt_, which writes, unplugging, injections, clock moves and interrupts notify so
 * that it looks again. Settled reads deliveredSinceLastCall_, which a Read that returned bytes
 * sets and the reader's next list, open, close, queue or wait call clears.
 */
#include "sim/simulated_device_library.h"

#include <algorithm>
#include <string>

#include "transport/link_status.h"

namespace rizazovoz {
namespace {

SimulatedEcuConfig ConfigFor(std::string_view identity) {
  SimulatedEcuConfig config;
  config.identity = std::string(identity);
  return config;
}

}  // namespace

SimulatedDeviceLibrary::SimulatedDeviceLibrary(std::string_view identity)
    : SimulatedDeviceLibrary(std::make_unique<SteadyClock>(), nullptr, ConfigFor(identity)) {}

SimulatedDeviceLibrary::SimulatedDeviceLibrary(const SimulatedEcuConfig& config)
    : SimulatedDeviceLibrary(std::make_unique<SteadyClock>(), nullptr, config) {}

SimulatedDeviceLibrary::SimulatedDeviceLibrary(const Clock& clock, const SimulatedEcuConfig& config)
    : SimulatedDeviceLibrary(nullptr, &clock, config) {}

// A given clock wins and ownClock_ stays empty. Members are built in declaration order, so
// ownClock_ exists before clock_ binds to it, and ecu_ starts at that clock's present time.
SimulatedDeviceLibrary::SimulatedDeviceLibrary(std::unique_ptr<Clock> ownClock, const Clock* clock,
                                               const SimulatedEcuConfig& config)
    : ownClock_(std::move(ownClock)),
      clock_(clock != nullptr ? *clock : *ownClock_),
      ecu_(config, clock_.now()) {}

void SimulatedDeviceLibrary::Unplug() {
  {
    std::lock_guard lock(mutex_);
    plugged_ = false;
    if (open_ != DeviceHandle::kNone) gone_ = true;
  }
  // Notified outside the lock; a woken WaitForBytes finds Check returning kDeviceGone.
  bytesOrInterrupt_.notify_all();
}

void SimulatedDeviceLibrary::Plug() {
  std::lock_guard lock(mutex_);
  // gone_ is left set, so a handle from before Unplug still reports kDeviceGone, and Open refuses,
  // until that handle is closed.
  plugged_ = true;
}

bool SimulatedDeviceLibrary::plugged() const {
  std::lock_guard lock(mutex_);
  return plugged_;
}

bool SimulatedDeviceLibrary::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_ != DeviceHandle::kNone && !gone_;
}

void SimulatedDeviceLibrary::DropAnswers(int count) {
  std::lock_guard lock(mutex_);
  ecu_.DropAnswers(count);
}

void SimulatedDeviceLibrary::CorruptAnswers(int count) {
  std::lock_guard lock(mutex_);
  ecu_.CorruptAnswers(count);
}

void SimulatedDeviceLibrary::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  ecu_.SetSilent(silent);
}

void SimulatedDeviceLibrary::InjectFromEcuSide(std::span<const std::uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    ecu_.Inject(bytes);
  }
  bytesOrInterrupt_.notify_all();
}

void SimulatedDeviceLibrary::SetWriteObserver(
    std::function<void(std::span<const std::uint8_t>)> observer) {
  std::lock_guard lock(mutex_);
  writeObserver_ = std::move(observer);
}

void SimulatedDeviceLibrary::ClockAdvanced() { bytesOrInterrupt_.notify_all(); }

bool SimulatedDeviceLibrary::Settled() const {
  std::lock_guard lock(mutex_);
  const auto now = clock_.now();
  // Due answers must count as available, so the mutable ECU is advanced even in this const call.
  // After a Read that returned bytes this stays false until the reader's next queue, wait, open,
  // close or list call.
  ecu_.AdvanceTo(now);
  const bool readable = open_ != DeviceHandle::kNone && !gone_;
  return !deliveredSinceLastCall_ && (!readable || ecu_.Available() == 0);
}

std::size_t SimulatedDeviceLibrary::bytesOffered() const {
  std::lock_guard lock(mutex_);
  return bytesOffered_;
}

DeviceStatus SimulatedDeviceLibrary::Check(DeviceHandle handle) const {
  // A stale or kNone handle is kInvalidHandle even after Unplug.
  if (handle == DeviceHandle::kNone || handle != open_) return DeviceStatus::kInvalidHandle;
  if (gone_) return DeviceStatus::kDeviceGone;
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::CreateDeviceInfoList(std::uint32_t& count) {
  std::lock_guard lock(mutex_);
  deliveredSinceLastCall_ = false;
  // Description requests refer to this list, even if Plug or Unplug comes in between.
  listedOnLastRead_ = plugged_;
  count = plugged_ ? 1 : 0;
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::GetDeviceDescription(std::uint32_t index,
                                                          DeviceDescription& description) {
  std::lock_guard lock(mutex_);
  if (index != 0 || !listedOnLastRead_) return DeviceStatus::kDeviceNotFound;
  description.Assign(kInterfaceDescription);
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::Open(std::uint32_t index, DeviceHandle& handle) {
  std::lock_guard lock(mutex_);
  // One user at a time, as with the real cable.
  if (index != 0 || !plugged_ || open_ != DeviceHandle::kNone) {
    return DeviceStatus::kDeviceNotFound;
  }
  // A fresh value per Open, so a handle closed earlier no longer matches; 0 is skipped when the
  // counter wraps.
  if (++lastHandle_ == 0) ++lastHandle_;
  open_ = static_cast<DeviceHandle>(lastHandle_);
  gone_ = false;
  deliveredSinceLastCall_ = false;
  // Advanced first so that ResetLine restarts the line schedules from the present time rather than
  // from the last advance.
  ecu_.AdvanceTo(clock_.now());
  ecu_.ResetLine();
  handle = open_;
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::Close(DeviceHandle handle) {
  std::lock_guard lock(mutex_);
  // Compared directly rather than through Check, so the handle of an unplugged device can still be
  // closed; the ECU's line is reset only by the next Open.
  if (handle == DeviceHandle::kNone || handle != open_) return DeviceStatus::kInvalidHandle;
  open_ = DeviceHandle::kNone;
  gone_ = false;
  deliveredSinceLastCall_ = false;
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::SetBaudRate(DeviceHandle handle, std::uint32_t baudRate) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // 0 is refused; the ECU's own rate follows this one only when fixedBaudRate is off.
  if (baudRate == 0) return DeviceStatus::kInvalidParameter;
  ecu_.SetLineRate(baudRate);
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::SetDataCharacteristics(DeviceHandle handle,
                                                            std::uint8_t dataBits,
                                                            std::uint8_t stopBits, Parity) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // Validated only: nothing reaches the simulated line, and parity is ignored.
  if ((dataBits != 7 && dataBits != 8) || (stopBits != 1 && stopBits != 2)) {
    return DeviceStatus::kInvalidParameter;
  }
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::SetTimeouts(DeviceHandle handle, std::chrono::milliseconds,
                                                 std::chrono::milliseconds) {
  std::lock_guard lock(mutex_);
  // The timeouts are ignored; waits are bounded by WaitForBytes's own argument.
  return Check(handle);
}

DeviceStatus SimulatedDeviceLibrary::GetQueueStatus(DeviceHandle handle,
                                                    std::size_t& bytesWaiting) {
  std::lock_guard lock(mutex_);
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  // Asking counts as the reader coming back, which Settled relies on.
  deliveredSinceLastCall_ = false;
  ecu_.AdvanceTo(clock_.now());
  bytesWaiting = ecu_.Available();
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::Read(DeviceHandle handle, std::uint8_t* buffer,
                                          std::size_t count, std::size_t& bytesRead) {
  std::lock_guard lock(mutex_);
  // Zeroed before Check so that a failing call reports nothing read.
  bytesRead = 0;
  if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
  ecu_.AdvanceTo(clock_.now());
  bytesRead = ecu_.Take(buffer, count);
  if (bytesRead > 0) deliveredSinceLastCall_ = true;
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::Write(DeviceHandle handle, const std::uint8_t* bytes,
                                           std::size_t count, std::size_t& bytesWritten) {
  {
    std::lock_guard lock(mutex_);
    bytesWritten = 0;
    // Counted before the handle check, so refused writes count too.
    bytesOffered_ += count;
    if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
    ecu_.Receive(std::span(bytes, count), clock_.now());
    bytesWritten = count;
    // Runs with mutex_ held; an observer that called back into the library would deadlock on it.
    if (writeObserver_) writeObserver_(std::span(bytes, count));
  }
  bytesOrInterrupt_.notify_all();  // the echo is there at once
  return DeviceStatus::kOk;
}

DeviceStatus SimulatedDeviceLibrary::WaitForBytes(DeviceHandle handle,
                                                  std::chrono::milliseconds timeout) {
  using RealClock = std::chrono::steady_clock;
  // The deadline is on the real steady clock, whatever clock the ECU follows.
  const auto deadline = RealClock::now() + timeout;
  std::unique_lock lock(mutex_);
  deliveredSinceLastCall_ = false;
  for (;;) {
    if (const DeviceStatus status = Check(handle); status != DeviceStatus::kOk) return status;
    const auto now = clock_.now();
    ecu_.AdvanceTo(now);
    // Bytes are looked at before the interrupt, so they win, and the interrupt stays pending for a
    // later wait.
    if (ecu_.Available() > 0) return DeviceStatus::kOk;
    if (interruptPending_) {
      interruptPending_ = false;
      return DeviceStatus::kInterrupted;
    }
    const auto realNow = RealClock::now();
    if (realNow >= deadline) return DeviceStatus::kTimeout;
    // Under the steady clock the next answer's due time is a real time; under a test's
    // clock it is reached when the test moves the clock, which ClockAdvanced reports.
    auto wakeAt = deadline;
    if (const auto due = ecu_.NextAnswerDue()) {
      // The clock-time gap to the next due time is slept as real time, never negative. Example: an
      // answer due 5 ms ahead with a 100 ms timeout sleeps 5 ms, then advances the ECU and finds
      // the bytes; a notify cuts the sleep short.
      wakeAt = std::min(wakeAt, realNow + std::max(*due - now, Clock::duration::zero()));
    }
    bytesOrInterrupt_.wait_until(lock, wakeAt);
  }
}

void SimulatedDeviceLibrary::InterruptWait() {
  {
    std::lock_guard lock(mutex_);
    // Set even when no wait is running, so it ends the next WaitForBytes that finds no bytes.
    interruptPending_ = true;
  }
  bytesOrInterrupt_.notify_all();
}

}  // namespace rizazovoz
