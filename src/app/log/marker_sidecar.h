#pragma once
// The markers of a rizazovoz-log run, kept beside its CSV file in "FILE.markers". The file is
// made with the first marker once the log file exists (a run without rows leaves the folder
// as it was); markers dropped before that wait for it. It replaces an older one of that name,
// which belonged to a log now replaced.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "logger/marker_file.h"

namespace rizazovoz {

class MarkerSidecar {
 public:
  MarkerSidecar() = default;
  ~MarkerSidecar();
  MarkerSidecar(const MarkerSidecar&) = delete;
  MarkerSidecar& operator=(const MarkerSidecar&) = delete;

  // Once the log file `logPath` exists; the markers kept so far are written.
  std::optional<std::string> LogBegun(const std::string& logPath);
  // Written at once when the log has begun, else kept. The first failure is given once;
  // nothing more is written after it.
  std::optional<std::string> Add(const Marker& marker);

  std::size_t waiting() const { return waiting_.size(); }
  const std::string& path() const { return path_; }

 private:
  std::optional<std::string> Write(const Marker& marker);

  std::string path_;  // empty until the log has begun
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::vector<Marker> waiting_;
};

}  // namespace rizazovoz
