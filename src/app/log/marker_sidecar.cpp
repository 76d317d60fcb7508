/*
 * Markers added before LogBegun are kept and then written in order once the path is set. The file
 * is opened on the first write with "wb", which replaces any older file, and gets its header. Each
 * line is flushed at once. The first failure sets failed_, is returned once, and stops every later
 * write.
 */
#include "marker_sidecar.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace rizazovoz {

MarkerSidecar::~MarkerSidecar() {
  if (file_ != nullptr) std::fclose(file_);
}

std::optional<std::string> MarkerSidecar::LogBegun(const std::string& logPath) {
  path_ = MarkerFilePath(logPath).string();
  std::optional<std::string> failure;
  // The exchange empties waiting_, so later Add calls write directly and the kept markers are
  // written only once.
  for (const Marker& marker : std::exchange(waiting_, {})) {
    if (auto error = Write(marker); error && !failure) failure = std::move(error);
  }
  return failure;
}

std::optional<std::string> MarkerSidecar::Add(const Marker& marker) {
  if (path_.empty()) {
    waiting_.push_back(marker);
    return std::nullopt;
  }
  return Write(marker);
}

std::optional<std::string> MarkerSidecar::Write(const Marker& marker) {
  // After a failure nothing is written and nothing is returned, so the error is reported only
  // once.
  if (failed_) return std::nullopt;
  const auto fail = [this] {
    failed_ = true;
    return "cannot write " + path_ + ": " + std::strerror(errno) + "; no more markers go there";
  };
  if (file_ == nullptr) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (file_ == nullptr) return fail();
    const std::string header = MarkerFileHeader();
    if (std::fputs(header.c_str(), file_) < 0) return fail();
  }
  // Each marker reaches the file at once: a run cut short keeps the ones dropped.
  const std::string line = MarkerLine(marker);
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) return fail();
  return std::nullopt;
}

}  // namespace rizazovoz
