#pragma once
// What the dashboard shows while the logger records: "REC" and how long the recording has
// run, minutes and seconds ("REC 02:13"), hours too from the first hour on ("REC 1:02:13").
#include <chrono>
#include <string>

namespace rizazovoz {

std::string RecordingMarkText(std::chrono::seconds elapsed);

}  // namespace rizazovoz
