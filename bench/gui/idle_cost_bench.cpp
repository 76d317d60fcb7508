// What the program costs at rest: connected at the default 100 ms, the dashboard shown and
// every other window hidden, against an empty window with a 50 ms timer measured in the same
// run. The program is measured twice: on the simulated interface inside the process (whose
// engine model then counts as the program's), and on a pseudo-terminal with ecusim at its far
// end, as on a real cable. Prints, for each, the share of one core used by the whole process
// and by its main thread, how often the main thread woke up (context switches per second),
// where the main thread's time went by kind of event, and which widgets were painted.
// Arguments: the seconds each is measured (default 20) and the rounds (default 1); on a
// shared or virtual machine the figures vary from run to run, and several rounds give medians.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "../../tests/e2e/ecusim_process.h"
#include "../../tests/support/serial_port_fixture.h"
#include "kelvo_gauge.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"
#include "transport/serial_device_library.h"


namespace {

struct Usage {
  double cpuSeconds;      // the whole process
  double mainCpuSeconds;  // the calling thread
  long mainWakeups;       // the calling thread's context switches
  std::map<std::string, long> otherWakeups;  // the other threads' (the link thread's, mostly)
};

// Context switches of each thread of the process but the calling one, by thread id.
std::map<std::string, long> OtherThreadsWakeups() {
  std::map<std::string, long> byThread;
  const std::string self = std::to_string(gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const std::string id = task.path().filename();
    if (id == self) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:")) {
        byThread[id] += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return byThread;
}

// The wake-ups between two readings, of the threads in the second one (a thread that ended
// in between does not count).
long WakeupsBetween(const std::map<std::string, long>& before,
                    const std::map<std::string, long>& after) {
  long total = 0;
  for (const auto& [id, count] : after) {
    const auto earlier = before.find(id);
    total += count - (earlier == before.end() ? 0 : earlier->second);
  }
  return total;
}

Usage Now() {
  rusage process{};
  getrusage(RUSAGE_SELF, &process);
  rusage thread{};
  getrusage(RUSAGE_THREAD, &thread);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(process.ru_utime) + seconds(process.ru_stime),
          seconds(thread.ru_utime) + seconds(thread.ru_stime), thread.ru_nvcsw + thread.ru_nivcsw,
          OtherThreadsWakeups()};
}

void RunEventLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop for `seconds` and prints what it cost; returns the share of one core.
double Measure(const char* what, int seconds) {
  const Usage before = Now();
  QElapsedTimer wall;
  wall.start();
  RunEventLoopFor(seconds * 1000);
  const Usage after = Now();
  const double elapsed = wall.nsecsElapsed() / 1e9;
  const double share = 100.0 * (after.cpuSeconds - before.cpuSeconds) / elapsed;
  std::printf("%-42s %5.2f %% of one core (main thread %5.2f %%); wake-ups per second: "
              "main thread %5.1f, others %5.1f\n",
              what, share, 100.0 * (after.mainCpuSeconds - before.mainCpuSeconds) / elapsed,
              (after.mainWakeups - before.mainWakeups) / elapsed,
              WakeupsBetween(before.otherWakeups, after.otherWakeups) / elapsed);
  return share;
}

// The main thread's processor time per kind of event handled at the top of the event loop
// (nested events count with the one that sent them), and the paint events each widget gets:
// where the time at rest goes.
class ProfilingApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (profiling_ && event->type() == QEvent::Paint) ++paints_[NameOf(receiver)];
    if (!profiling_ || depth_ > 0) return QApplication::notify(receiver, event);
    // Named before: the receiver may be gone after (a single-shot timer deletes itself).
    Entry& entry = byEvent_[EventName(receiver, event)];
    ++depth_;
    const double before = ThreadSeconds();
    const bool result = QApplication::notify(receiver, event);
    entry.seconds += ThreadSeconds() - before;
    ++entry.count;
    --depth_;
    return result;
  }

  void Start() {
    byEvent_.clear();
    paints_.clear();
    profiling_ = true;
  }
  void StopAndPrint(double seconds) {
    profiling_ = false;
    for (const auto& [name, entry] : byEvent_) {
      if (entry.seconds / seconds < 1e-5) continue;  // below 0.001 % of one core
      std::printf("  %6.3f %% of one core in %5.1f a second: %s\n",
                  100.0 * entry.seconds / seconds, entry.count / seconds, name.c_str());
    }
    for (const auto& [name, count] : paints_) {
      std::printf("  painted %5.1f times a second: %s\n", count / seconds, name.c_str());
    }
  }

 private:
  struct Entry {
    double seconds = 0;
    long count = 0;
  };
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
  }
  static std::string NameOf(const QObject* object) {
    return (object->objectName().isEmpty() ? QString(object->metaObject()->className())
                                           : object->objectName())
        .toStdString();
  }
  static std::string EventName(const QObject* receiver, const QEvent* event) {
    if (event->type() == QEvent::Timer) return "timer of " + NameOf(receiver);
    if (event->type() == QEvent::MetaCall) return "queued call to " + NameOf(receiver);
    if (event->type() == QEvent::UpdateRequest) return "painting " + NameOf(receiver);
    if (event->type() == QEvent::LayoutRequest) return "laying out " + NameOf(receiver);
    return "event " + std::to_string(event->type()) + " to " + NameOf(receiver);
  }

  bool profiling_ = false;
  int depth_ = 0;
  std::map<std::string, Entry> byEvent_;
  std::map<std::string, long> paints_;
};

ProfilingApplication* Profiler() { return static_cast<ProfilingApplication*>(qApp); }

// The timers that keep running at rest, each with the window it belongs to.
void PrintRunningTimers() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    for (const QTimer* timer : window->findChildren<QTimer*>()) {
      if (!timer->isActive()) continue;
      std::printf("  running: %4d ms timer in %s (%s)\n", timer->interval(),
                  window->metaObject()->className(), window->isVisible() ? "shown" : "hidden");
    }
  }
}

// The program on `devices` with settings of its own (the figures are for the defaults),
// connected, then measured at rest. Returns the share of one core, or a negative number
// when it did not connect.
double MeasureProgram(rizazovoz::DeviceLibrary& devices, const char* what, int seconds) {
  QTemporaryDir folder;
  rizazovoz::ProgramWindowsSetup setup;
  setup.settingsPath = QDir(folder.path()).filePath("bin/kelvodash.ini").toStdString();
  rizazovoz::ProgramWindows windows(devices, setup);
  rizazovoz::TDashBoardForm& dashboard = windows.dashboard();
  dashboard.show();
  dashboard.Connect1Click();
  QElapsedTimer connecting;
  connecting.start();
  while (!dashboard.session().connected() && connecting.elapsed() < 5000) RunEventLoopFor(50);
  if (!dashboard.session().connected()) {
    std::fprintf(stderr, "%s: not connected after 5 s\n", what);
    return -1;
  }
  RunEventLoopFor(1000);  // the first read cycle
  PrintRunningTimers();
  const auto gauges = dashboard.findChildren<rizazovoz::TKelvoGauge*>();
  std::vector<int> composedBefore;
  for (const auto* gauge : gauges) composedBefore.push_back(gauge->composeCount());
  Profiler()->Start();
  const double share = Measure(what, seconds);
  Profiler()->StopAndPrint(seconds);
  for (qsizetype i = 0; i < gauges.size(); ++i) {
    const int composed = gauges[i]->composeCount() - composedBefore[std::size_t(i)];
    if (composed == 0) continue;
    std::printf("  composed %5.1f times a second: %s\n", double(composed) / seconds,
                qPrintable(gauges[i]->objectName()));
  }
  return share;
}

double MeasureEmptyWindow(int seconds) {
  QMainWindow window;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(50);
  window.show();
  RunEventLoopFor(1000);
  return Measure("an empty window, 50 ms timer", seconds);
}

double MeasureOnSimulatedInterface(int seconds) {
  rizazovoz::SimulatedDeviceLibrary devices("1103");
  return MeasureProgram(devices, "the program, simulated interface", seconds);
}

double MeasureOnEcusim(int seconds) {
  rizazovoz::EcusimProcess ecusim({"--identity", "1103"});
  const std::string tty = ecusim.FirstLine();
  if (tty.empty()) {
    std::fprintf(stderr, "ecusim did not start\n");
    return -1;
  }
  rizazovoz::SerialPortFixture ports;
  ports.AddPortOn(0, "RUZ Interface", tty);
  rizazovoz::SerialPortOptions options;
  options.sysfsRoot = ports.SysfsRoot();
  options.devDir = ports.DevDir();
  rizazovoz::SerialDeviceLibrary devices(options);
  return MeasureProgram(devices, "the program, ecusim on a pseudo-terminal", seconds);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int rounds = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 1;
  ProfilingApplication app(argc, argv);
  std::printf("platform %s, %d s each\n", qPrintable(QGuiApplication::platformName()), seconds);

  std::vector<double> aboveOnSimulated;
  std::vector<double> aboveOnEcusim;
  for (int round = 1; round <= rounds; ++round) {
    if (rounds > 1) std::printf("round %d of %d\n", round, rounds);
    const double empty = MeasureEmptyWindow(seconds);
    const double simulated = MeasureOnSimulatedInterface(seconds);
    if (simulated < 0) return 1;
    std::printf("above the empty window: %.2f %% of one core\n", simulated - empty);
    const double ecusim = MeasureOnEcusim(seconds);
    if (ecusim < 0) return 1;
    std::printf("above the empty window: %.2f %% of one core\n", ecusim - empty);
    aboveOnSimulated.push_back(simulated - empty);
    aboveOnEcusim.push_back(ecusim - empty);
  }
  if (rounds > 1) {
    std::printf("median above the empty window over %d rounds: %.2f %% of one core on the "
                "simulated interface, %.2f %% on ecusim\n",
                rounds, Median(aboveOnSimulated), Median(aboveOnEcusim));
  }
  return 0;
}
