/*
 * Drives one identity conversation as a step machine. Find opens the first listed interface with
 * the wanted description and sets 8 data bits, 1 stop bit and no parity. After that, Send and
 * Listen alternate once per rate: each Send starts a RateTrial, and each Listen fills it until the
 * answer comes or kListenTime passes. Finish closes the device and ends in kDone. That happens
 * when the ECU answers, when every rate has been tried, when the interface cannot be found or
 * opened, or when it goes away.
 */
#include "diagnosis/line_probe.h"

#include <algorithm>

#include "protocol/ecu_frame.h"

namespace rizazovoz {
namespace {

// Bytes kept per trial for the report; the frame receiver still sees every byte read.
constexpr std::size_t kKeptBytes = 32;
constexpr std::uint32_t kStandardRates[] = {15625, 7812};

}  // namespace

const RateTrial* LineProbeResult::Answered() const {
  const auto it = std::find_if(trials.begin(), trials.end(),
                               [](const RateTrial& trial) { return trial.identity.has_value(); });
  return it != trials.end() ? &*it : nullptr;
}

bool LineProbeResult::AnyEcho() const {
  return std::any_of(trials.begin(), trials.end(),
                     [](const RateTrial& trial) { return trial.echoed; });
}

// For example, 15625 gives {15625, 7812} and 9600 gives {9600, 15625, 7812}; the stored rate is
// never tried twice.
std::vector<std::uint32_t> RatesToTry(std::uint32_t storedRate) {
  std::vector<std::uint32_t> rates{storedRate};
  for (const std::uint32_t rate : kStandardRates) {
    if (rate != storedRate) rates.push_back(rate);
  }
  return rates;
}

LineProbe::LineProbe(DeviceLibrary& devices, std::string description,
                     std::vector<std::uint32_t> rates)
    : devices_(devices), description_(std::move(description)), rates_(std::move(rates)) {}

// Closes a device left open when the probe is dropped before it finishes. Finish sets the handle
// to kNone, so the device is never closed twice.
LineProbe::~LineProbe() {
  if (handle_ != DeviceHandle::kNone) devices_.Close(handle_);
}

bool LineProbe::Step(time_point now) {
  switch (stage_) {
    case Stage::kFind:
      Find();
      break;
    case Stage::kSend:
      Send(now);
      break;
    case Stage::kListen:
      Listen(now);
      break;
    case Stage::kDone:
      break;
  }
  return finished();
}

// Only the first listed device with a matching description is tried; when none matches,
// interfaceFound stays false.
void LineProbe::Find() {
  std::uint32_t count = 0;
  devices_.CreateDeviceInfoList(count);
  for (std::uint32_t index = 0; index < count; ++index) {
    DeviceDescription description;
    if (devices_.GetDeviceDescription(index, description) != DeviceStatus::kOk ||
        description.View() != description_) {
      continue;
    }
    result_.interfaceFound = true;
    DeviceStatus status = devices_.Open(index, handle_);
    if (status == DeviceStatus::kOk) {
      status = devices_.SetDataCharacteristics(handle_, 8, 1, Parity::kNone);
    }
    if (status == DeviceStatus::kOk) {
      status = devices_.SetTimeouts(handle_, std::chrono::milliseconds(0),
                                    std::chrono::milliseconds(300));
    }
    if (status != DeviceStatus::kOk) {
      result_.openError = DeviceStatusName(status);
      Finish();
      return;
    }
    stage_ = Stage::kSend;
    return;
  }
  Finish();  // not listed
}

void LineProbe::Send(time_point now) {
  if (rateIndex_ == rates_.size()) {
    Finish();
    return;
  }
  RateTrial& trial = result_.trials.emplace_back();
  // Each Send uses up one rate. A refused rate therefore costs one step and leaves the stage at
  // kSend for the next rate.
  trial.baudRate = rates_[rateIndex_++];
  const DeviceStatus rateStatus = devices_.SetBaudRate(handle_, trial.baudRate);
  if (Lost(rateStatus)) return;
  if (rateStatus != DeviceStatus::kOk) {
    trial.rateRefused = true;
    return;  // the next step tries the next rate
  }
  // Whatever the line held before belongs to no request of ours.
  std::size_t waiting = 0;
  std::uint8_t discard[256];
  while (devices_.GetQueueStatus(handle_, waiting) == DeviceStatus::kOk && waiting > 0) {
    std::size_t read = 0;
    if (devices_.Read(handle_, discard, sizeof discard, read) != DeviceStatus::kOk || read == 0) {
      break;
    }
  }
  const EcuFrame request = BuildIdentifyRequest();
  std::size_t written = 0;
  const DeviceStatus writeStatus =
      devices_.Write(handle_, request.bytes().data(), request.bytes().size(), written);
  if (Lost(writeStatus)) return;
  // A fresh receiver and echo time for each trial keep one rate's bytes and timing out of the
  // next.
  receiver_.Reset();
  echoHeardAt_.reset();
  deadline_ = now + kListenTime;
  stage_ = Stage::kListen;
}

void LineProbe::Listen(time_point now) {
  RateTrial& trial = result_.trials.back();
  const EcuFrame requestFrame = BuildIdentifyRequest();
  const std::span<const std::uint8_t> request = requestFrame.bytes();
  std::size_t waiting = 0;
  DeviceStatus status = devices_.GetQueueStatus(handle_, waiting);
  // Reads until the queue is empty or an identity frame is whole; bytes after the answer stay
  // unread.
  while (status == DeviceStatus::kOk && waiting > 0 && !trial.identity) {
    std::uint8_t bytes[256];
    std::size_t read = 0;
    status = devices_.Read(handle_, bytes, std::min(waiting, sizeof bytes), read);
    if (status != DeviceStatus::kOk || read == 0) break;
    for (std::size_t k = 0; k < read; ++k) {
      const std::uint8_t byte = bytes[k];
      if (trial.received.size() < kKeptBytes) trial.received.push_back(byte);
      const std::optional<EcuFrame> frame = receiver_.Feed(byte);
      if (frame && frame->command() == static_cast<std::uint8_t>(EcuCommand::Identify) &&
          frame->payload().size() == 2) {
        trial.identity = std::array<std::uint8_t, 2>{frame->payload()[0], frame->payload()[1]};
        break;
      }
    }
    status = devices_.GetQueueStatus(handle_, waiting);
  }
  if (Lost(status)) return;
  // The echo must be the first bytes heard in this trial, byte for byte, which holds because stale
  // bytes were drained before sending.
  trial.echoed = trial.received.size() >= request.size() &&
                 std::equal(request.begin(), request.end(), trial.received.begin());
  // Stamped at the first step that sees the whole echo, so echoToAnswer counts whole steps and is
  // zero when echo and answer arrive in the same step. An answer without an echo gets no time.
  if (trial.echoed && !echoHeardAt_) echoHeardAt_ = now;
  if (trial.identity && echoHeardAt_) {
    trial.echoToAnswer = std::chrono::duration_cast<std::chrono::microseconds>(now - *echoHeardAt_);
  }
  if (trial.identity) {
    Finish();
  } else if (now >= deadline_) {
    stage_ = Stage::kSend;
  }
}

bool LineProbe::Lost(DeviceStatus status) {
  // Only a vanished device or a dead handle ends the probe here. Callers handle other statuses
  // themselves, so a refused rate or a failed read does not end it.
  if (status != DeviceStatus::kDeviceGone && status != DeviceStatus::kInvalidHandle) return false;
  result_.lostMidway = true;
  Finish();
  return true;
}

void LineProbe::Finish() {
  if (handle_ != DeviceHandle::kNone) {
    devices_.Close(handle_);
    handle_ = DeviceHandle::kNone;
  }
  stage_ = Stage::kDone;
}

}  // namespace rizazovoz
