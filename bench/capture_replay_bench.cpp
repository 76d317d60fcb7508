// The size of a capture and the pace of a replay at "max": captures rizazovoz-log's session
// with the simulated ECU, polled every 50 ms, for the given seconds (default 30); repeats that
// conversation, times and all, into a capture of one hour; and replays the hour with
// rizazovoz-log --replay --speed max, a row every 50 ms. Prints the hour's size and the rows
// written per second of wall time.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/capture_format.h"
#include "capture/capture_reader.h"

extern char** environ;

namespace {

int Run(std::vector<std::string> args) {
  args.insert(args.begin(), RIZAZOVOZ_LOG_PATH);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The capture's conversation over and over, each copy after the last, until an hour is full.
std::vector<std::uint8_t> OneHourOf(const rizazovoz::Capture& capture) {
  constexpr std::int64_t kHour = 3'600'000'000;
  std::vector<std::uint8_t> file;
  rizazovoz::AppendCaptureHeader(file, capture.startUnixMicros);
  std::vector<std::uint8_t> payload;
  std::int64_t offset = 0;
  std::int64_t previous = 0;
  std::int64_t nextFlush = 1'000'000;  // a chunk a second, as the writer makes them
  while (offset < kHour) {
    for (const rizazovoz::CaptureRecord& record : capture.records) {
      const std::int64_t at = offset + record.micros;
      if (at >= kHour) break;
      if (at >= nextFlush) {
        rizazovoz::AppendChunk(file, payload);
        payload.clear();
        nextFlush += 1'000'000;
      }
      rizazovoz::AppendRecord(payload, record.direction, static_cast<std::uint64_t>(at - previous),
                              capture.BytesOf(record));
      previous = at;
    }
    offset += capture.durationMicros() + 50'000;
  }
  if (!payload.empty()) rizazovoz::AppendChunk(file, payload);
  return file;
}

std::size_t Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string seconds = argc > 1 ? argv[1] : "30";
  char pattern[] = "/tmp/capture-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path folder = pattern;
  const std::string sample = (folder / "sample.rzcap").string();
  const std::string hour = (folder / "hour.rzcap").string();
  const std::string rows = (folder / "rows.csv").string();

  if (Run({"--simulate", "--sample-ms", "50", "--interval-ms", "50", "--capture", sample,
           "--duration", seconds, "--out", "/dev/null", "--quiet"}) != 0) {
    std::fprintf(stderr, "the capture run failed\n");
    return 1;
  }
  const rizazovoz::CaptureRead read = rizazovoz::ReadCaptureFile(sample);
  if (!read.error.empty() || read.capture.records.empty()) {
    std::fprintf(stderr, "%s\n", read.error.c_str());
    return 1;
  }
  const double sampleSeconds = static_cast<double>(read.capture.durationMicros()) / 1e6;
  const std::vector<std::uint8_t> hourFile = OneHourOf(read.capture);
  std::ofstream(hour, std::ios::binary)
      .write(reinterpret_cast<const char*>(hourFile.data()),
             static_cast<std::streamsize>(hourFile.size()));

  const auto start = std::chrono::steady_clock::now();
  const int replayed = Run({"--replay", hour, "--speed", "max", "--sample-ms", "50",
                            "--interval-ms", "50", "--out", rows, "--quiet"});
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t rowCount = Lines(rows) - 3;

  std::printf("captured           %.1f s of the simulated ECU, polled every 50 ms: %ju bytes\n",
              sampleSeconds, static_cast<std::uintmax_t>(std::filesystem::file_size(sample)));
  std::printf("capture per hour   %.2f MB (%zu bytes: that conversation repeated for an hour)\n",
              static_cast<double>(hourFile.size()) / 1e6, hourFile.size());
  std::printf("replay at max      %zu rows (a row every 50 ms) in %.2f s (exit %d)\n", rowCount,
              wall, replayed);
  std::printf("replay speed       %.0f rows per second, %.0f times real time\n",
              static_cast<double>(rowCount) / wall, static_cast<double>(rowCount) * 0.05 / wall);
  std::filesystem::remove_all(folder);
  return 0;
}
