/*
 * Builds the device layer from the startup options. It uses a library replaying a capture file if
 * one is given, or else the simulated or serial library, and with a capture path wraps that
 * library in a capturing one. replay and capture point into the owned library and live only as
 * long as it does. A file error returns early with library null and error set.
 */
#include "program_devices.h"

#include <chrono>

#include "capture/capture_reader.h"
#include "capture/capturing_device_library.h"
#include "sim/simulated_device_library.h"
#include "transport/serial_device_library.h"

namespace rizazovoz {
namespace {

// Wall-clock microseconds since the Unix epoch, handed to the capture writer together with the
// program clock's reading.
std::int64_t UnixMicrosNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::unique_ptr<DeviceLibrary> MakeDeviceLibrary(const StartupOptions& options) {
  if (options.simulate) {
    SimulatedEcuConfig config;
    config.identity = options.simulatedIdentity;
    config.engine.trouble = options.simTrouble;
    config.engine.faultyActuator = options.simFaultyActuator;
    return std::make_unique<SimulatedDeviceLibrary>(config);
  }
  SerialPortOptions ports;
  ports.fixedPortPath = options.portPath;
  return std::make_unique<SerialDeviceLibrary>(ports);
}

ProgramDevices MakeProgramDevices(const StartupOptions& options, const Clock& clock) {
  ProgramDevices devices;
  if (!options.replayPath.empty()) {
    CaptureRead read = ReadCaptureFile(options.replayPath);
    if (!read.error.empty()) {
      devices.error = read.error;
      return devices;
    }
    devices.warning = read.warning;
    auto recording = std::make_shared<const ReplayAnswers>(read.capture);
    // A capture that reads without error can still hold no ECU answer; it is refused here rather
    // than played.
    if (!recording->IdentityAt(0)) {
      devices.error = options.replayPath + ": the capture holds no answer from an ECU";
      return devices;
    }
    devices.recording = recording;
    // The timeline is stored in devices before the replay library is made on it, so it outlives
    // that library.
    devices.timeline = std::make_unique<ReplayTimeline>(clock, recording->durationMicros());
    auto replay = std::make_unique<ReplayDeviceLibrary>(recording, *devices.timeline);
    devices.replay = replay.get();
    devices.library = std::move(replay);
  } else {
    devices.library = MakeDeviceLibrary(options);
  }
  if (!options.capturePath.empty()) {
    // Create reports its failure through devices.error, which the early return below passes on.
    auto writer =
        CaptureWriter::Create(options.capturePath, UnixMicrosNow(), clock.now(), devices.error);
    if (!writer) {
      // Dropping the library keeps the rule that a null library comes with an error; replay
      // pointed into it and is cleared too.
      devices.library.reset();
      devices.replay = nullptr;
      return devices;
    }
    auto capture = std::make_unique<CapturingDeviceLibrary>(std::move(devices.library),
                                                            std::move(writer), clock);
    devices.capture = capture.get();
    devices.library = std::move(capture);
  }
  return devices;
}

}  // namespace rizazovoz
