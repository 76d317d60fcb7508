// Exchanges a second at the fastest sampling against ecusim on a pseudo-terminal, through the
// real serial device library and link thread, for a few baud rates and ECU turnarounds; next
// to the line's limit 1 / (22 * 10 / baud + turnaround) and to one request per 50 ms tick.
//   fast_sampling_bench [seconds per row, default 3]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/e2e/ecusim_process.h"
#include "livedata/dashboard_readouts.h"
#include "livedata/slot_decoder.h"
#include "protocol/ecu_session.h"
#include "recording_protocol_views.h"
#include "transport/d2xx_thread.h"
#include "transport/serial_device_library.h"
#include "transport/wake_signal.h"


namespace {

using namespace rizazovoz;
using Steady = std::chrono::steady_clock;

struct Run {
  double exchangesPerSecond = 0;
  LinkFigures figures;  // as the program reports them at the end
};

// Data answers a second once connected, at the fastest sampling or one request a tick.
Run Exchanges(int baud, int turnaroundMs, bool fastest, double seconds) {
  EcusimProcess ecusim({"--baud", std::to_string(baud), "--turnaround", std::to_string(turnaroundMs)});
  const std::string slave = ecusim.FirstLine();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "rizazovoz-fsb";
  std::filesystem::create_directories(root / "sys/class/tty");  // no USB serial ports
  SerialPortOptions options;
  options.sysfsRoot = (root / "sys").string();
  options.devDir = (root / "dev").string();
  options.fixedPortPath = slave;
  SerialDeviceLibrary library(options);
  WakeSignal bytesArrived;
  TD2xxThread link(library);
  link.SetBytesArrivedNotifier([&bytesArrived] { bytesArrived.Notify(); });
  DisplaySettings display;
  DashboardReadouts readouts;
  RecordingProtocolViews views;
  EcuSession session(link, display, readouts, views, views, views, views);
  (void)session.ChangeBaudRate(std::to_string(baud));
  session.SetSampleInterval(50);
  session.SetFastest(fastest);
  session.SetWatched(kDashboardTypeCodes, 0);
  session.Connect();
  auto nextTick = Steady::now();
  std::uint64_t answersAtStart = 0;
  Steady::time_point start{};
  const auto giveUp = Steady::now() + std::chrono::seconds(15);
  for (;;) {
    auto wake = nextTick;
    if (const auto service = session.NextServiceAt()) wake = std::min(wake, *service);
    bytesArrived.WaitUntil(wake);
    const auto now = Steady::now();
    if (now >= nextTick) {
      session.Tick(now);
      nextTick += std::chrono::milliseconds(EcuPoller::kTimerIntervalMs);
    } else {
      session.Service(now);
    }
    if (start == Steady::time_point{} && session.connected()) {
      start = now;
      answersAtStart = session.poller().dataAnswerCount();
    }
    if (start != Steady::time_point{} && now - start >= std::chrono::duration<double>(seconds)) {
      const double elapsed = std::chrono::duration<double>(now - start).count();
      const double rate = (session.poller().dataAnswerCount() - answersAtStart) / elapsed;
      const Run run{rate, session.linkFigures(now)};
      session.CloseLink();
      return run;
    }
    if (now > giveUp && start == Steady::time_point{}) return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  // The last three columns are the program's own figures of the fastest run: its exchanges a
  // second, line use and the ECU's turnaround as measured.
  std::printf("%6s %10s %12s %10s %8s %14s | %10s %8s %11s\n", "baud", "turnaround",
              "line limit/s", "fastest/s", "share", "50 ms tick/s", "reported/s", "line use",
              "turnaround");
  for (const int baud : {15625, 7812}) {
    for (const int turnaround : {0, 5, 20}) {
      const double limit = 1.0 / (22.0 * 10.0 / baud + turnaround / 1000.0);
      const Run fast = Exchanges(baud, turnaround, true, seconds);
      const Run tick = Exchanges(baud, turnaround, false, seconds);
      std::printf("%6d %8d ms %12.1f %10.1f %7.0f%% %14.1f | %10.1f %7.0f%% %8.1f ms\n", baud,
                  turnaround, limit, fast.exchangesPerSecond, 100.0 * fast.exchangesPerSecond / limit,
                  tick.exchangesPerSecond, fast.figures.exchangesPerSecond,
                  fast.figures.lineUsePercent, fast.figures.turnaroundMs.value_or(-1));
      std::fflush(stdout);
    }
  }
  return 0;
}
