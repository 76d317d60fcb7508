#pragma once
// The device layer the link thread runs on, as the command line chooses it: the USB serial
// ports (and the one given with --port), the simulated interface with its ECU, or a recorded
// ECU (--replay); any of them recorded into a capture file (--capture).
#include <memory>
#include <string>

#include "capture/capturing_device_library.h"
#include "capture/replay_answers.h"
#include "capture/replay_device_library.h"
#include "capture/replay_timeline.h"
#include "sim/clock.h"
#include "startup_options.h"
#include "transport/device_library.h"

namespace rizazovoz {

// The live choice: the serial ports or the simulated interface.
std::unique_ptr<DeviceLibrary> MakeDeviceLibrary(const StartupOptions& options);

struct ProgramDevices {
  // With --replay: the player's position in the recording, and what the recording holds.
  std::unique_ptr<ReplayTimeline> timeline;
  std::shared_ptr<const ReplayAnswers> recording;
  // What the link thread runs on; null when `error` says why nothing could be made.
  std::unique_ptr<DeviceLibrary> library;
  ReplayDeviceLibrary* replay = nullptr;      // the recorded ECU inside `library`, with --replay
  CapturingDeviceLibrary* capture = nullptr;  // `library` itself, with --capture
  std::string error;                          // for the user: a file that cannot be read or made
  std::string warning;                        // for the user: a capture replayed up to its damage

  // With --capture: writes the rest of the file and closes it; the first write failure.
  std::string FinishCapture() { return capture != nullptr ? capture->FinishCapture() : ""; }
};

// The clock times the capture's records and moves the replay; it must outlive the devices.
ProgramDevices MakeProgramDevices(const StartupOptions& options, const Clock& clock);

}  // namespace rizazovoz
