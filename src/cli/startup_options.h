#pragma once
// The program's command line:
//   rizazovoz [--simulate[=IDENTITY] | --port PATH | --replay FILE] [--capture FILE]
//             [--sim-trouble overheating|stalling] [--sim-faulty-actuator NAME] [--connect] [--view FILE [FILE]]
//             [--data-folder] [--help] [--version]
// --simulate puts a simulated interface and ECU in place of the USB ports (--sim-trouble
// makes its engine overheat or stall now and then, --sim-faulty-actuator breaks one of its
// actuators), --port lists one
// serial port as the interface, --replay puts a recorded ECU there; --capture records every
// byte on the line into a file; --connect issues the connect command at start-up; --view
// opens a log or capture in the log viewer, a second one laid over it;
// --data-folder (given by the menu entry) makes the program work in the user's data folder.
#include <string>
#include <vector>

#include "sim/engine_model.h"

namespace rizazovoz {

struct StartupOptions {
  bool simulate = false;
  std::string simulatedIdentity = "1103";  // four upper-case hexadecimal digits
  EngineTrouble simTrouble = EngineTrouble::kNone;  // of the simulated engine
  EngineTest simFaultyActuator = EngineTest::kNone;  // does nothing when tested
  std::string portPath;                    // empty: the USB serial ports only
  std::string capturePath;                 // empty: no capture
  std::string replayPath;                  // empty: a live interface
  bool connect = false;
  std::vector<std::string> viewPaths;  // --view: one or two files for the log viewer
  bool dataFolder = false;
  bool help = false;
  bool version = false;
};

struct StartupParse {
  StartupOptions options;
  std::string error;  // empty when the command line was understood
};

// `arguments` excludes the program name. The windowing toolkit's own options (-platform
// offscreen, -style=fusion, --reverse, ...) are passed over.
StartupParse ParseStartupOptions(const std::vector<std::string>& arguments);

std::string StartupUsage();

}  // namespace rizazovoz
