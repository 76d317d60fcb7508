#pragma once
// A capture file read as a log: the recorded ECU replayed through the program's own session
// as fast as the machine goes, on the capture's own time, into a column for every channel the
// ECU provides. Rows come as rizazovoz-log makes them from the same capture at "--speed max"
// (one each interval once every slot has been read, none while the ECU was away), with the
// same cells, so a capture and the log made from it read the same.
//   LogRead read = ReadCaptureChannels("drive.rzcap", {}, &cancel, progress);
#include <atomic>
#include <functional>
#include <string>

#include "livedata/display_settings.h"
#include "logview/log_reader.h"

namespace rizazovoz {

struct CaptureReplayOptions {
  int sampleMs = 100;    // the ECU is asked this often, as rizazovoz-log's --sample-ms
  int intervalMs = 100;  // a row this often, as its --interval-ms
  std::string baudRate = "15625";
  DisplaySettings display;  // units and dials, as the session decodes them
};

// Cancelled or refused as ReadLogFile; "the capture holds no answer from an ECU", or no row
// when the ECU was never read through.
LogRead ReadCaptureChannels(const std::string& path, const CaptureReplayOptions& options = {},
                            const std::atomic<bool>* cancel = nullptr,
                            const std::function<void(double)>& progress = {});

}  // namespace rizazovoz
