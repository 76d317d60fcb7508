/*
 * The function opens the interface and connects an ECU session, then ticks it every 50 ms. It
 * stops once two read cycles have finished since the connection, or gives up after 10 s. It then
 * fills a WorkshopSession from the session's identity, ECU class and values and writes it as HTML.
 * The exit status is 2 if the report exists without --overwrite, 1 on any failure and 0 on
 * success.
 */
#include "workshop_report_run.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "capture/lockstep_link.h"
#include "capture/log_clock.h"
#include "headless_views.h"
#include "livedata/dashboard_readouts.h"
#include "logger/date_time_text.h"
#include "program_devices.h"
#include "protocol/ecu_session.h"
#include "report/workshop_report.h"
#include "transport/d2xx_thread.h"
#include "transport/wake_signal.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 50ms;              // the poller's timer, as in the window
constexpr auto kPatience = 10s;           // for the ECU to be read through twice
constexpr std::uint64_t kReadCycles = 2;  // the first may begin before every value settled

int Fail(const std::string& text) {
  std::fprintf(stderr, "rizazovoz-log: %s\n", text.c_str());
  return 1;
}

}  // namespace

int RunWorkshopReport(const LogOptions& o) {
  const std::filesystem::path path = o.reportPath;
  std::error_code ignored;
  // If exists fails, its error is ignored and the path is treated as absent.
  if (!o.overwrite && std::filesystem::exists(path, ignored)) {
    std::fprintf(stderr, "rizazovoz-log: %s exists: --overwrite replaces it\n",
                 o.reportPath.c_str());
    return 2;
  }
  PacedClock clock(1.0);
  ProgramDevices devices = MakeProgramDevices(o.link, clock);
  if (!devices.error.empty()) return Fail(devices.error);
  TD2xxThread thread(*devices.library);
  LockstepLink link(thread, nullptr);
  DisplaySettings display;
  display.tempUnits = o.tempUnits;
  display.speedUnits = o.speedUnits;
  HeadlessViews views;
  DashboardReadouts readouts;
  EcuSession session(link, display, readouts, views, views, views, views);
  if (session.ChangeBaudRate(o.baudRate) != BaudRateChange::kApplied) {
    return Fail("--baud: \"" + o.baudRate + "\" is not a baud rate the interface can use");
  }
  session.SetSampleInterval(o.sampleMs);
  session.Connect();
  WakeSignal wakeUp;
  const Clock::time_point start = clock.now();
  Clock::time_point nextTick = start;
  std::uint64_t cyclesAtConnect = 0;
  bool wasConnected = false;
  for (;;) {
    clock.WaitUntil(nextTick, wakeUp);
    const Clock::time_point now = clock.now();
    session.Tick(now);
    // A late tick moves the schedule forward instead of firing missed ticks in a burst. For
    // example, with a tick due at 100 ms run at 230 ms, the next is due at 230 ms rather than 150
    // ms, and then at 280 ms.
    nextTick = std::max(nextTick + kTick, now);
    // The cycle count is sampled on the tick the session becomes connected. With 5 cycles then,
    // the loop ends at 7. A reconnection takes a new baseline.
    if (session.connected() && !wasConnected) cyclesAtConnect = session.poller().readCycleCount();
    wasConnected = session.connected();
    if (wasConnected && session.poller().readCycleCount() >= cyclesAtConnect + kReadCycles) break;
    // The patience counts from before connecting, so a slow connection uses up part of it.
    if (now - start > kPatience) {
      return Fail(thread.StatusText() == "No Interface"
                      ? "no interface found: is the cable plugged in? (--port PATH names it)"
                      : "the ECU was not read through: is the ignition on, the baud rate right?");
    }
  }

  WorkshopSession report;
  report.dateTime = LocalDateTimeText(std::time(nullptr));
  report.interfaceName = thread.StatusText() + " at " + session.baudRateText() + " baud";
  TakeEcuState(report, session.identityText(), session.supervisor().ecuClass(), session.values(),
               display, o.decimalComma ? ',' : '.');
  // Truncation replaces an existing report, which the earlier check allowed only with --overwrite.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << WorkshopReportHtml(report);
  out.close();
  // The stream is checked after close, so a failure while writing or closing is reported.
  if (!out) return Fail("cannot write " + o.reportPath);
  std::fprintf(stderr, "rizazovoz-log: the workshop report of ECU %s is in %s\n",
               session.identityText().c_str(), o.reportPath.c_str());
  return 0;
}

}  // namespace rizazovoz
