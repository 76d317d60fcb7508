// What the program costs at rest: connected to the simulated ECU at the default 100 ms, the
// dashboard shown and every other window hidden, against an empty window with a 50 ms timer
// measured in the same run. Prints, for each, the share of one core used by the whole process
// and how often its main thread woke up (context switches per second). First argument: the
// seconds each is measured (default 20).
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "program_windows.h"
#include "sim/simulated_device_library.h"

namespace {

struct Usage {
  double cpuSeconds;   // the whole process
  long mainWakeups;    // the calling thread's context switches
};

Usage Now() {
  rusage process{};
  getrusage(RUSAGE_SELF, &process);
  rusage thread{};
  getrusage(RUSAGE_THREAD, &thread);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(process.ru_utime) + seconds(process.ru_stime),
          thread.ru_nvcsw + thread.ru_nivcsw};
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
  std::printf("%-34s %5.2f %% of one core, main thread wakes %6.1f times a second\n", what,
              share, (after.mainWakeups - before.mainWakeups) / elapsed);
  return share;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  QApplication app(argc, argv);
  std::printf("platform %s, %d s each\n", qPrintable(QGuiApplication::platformName()), seconds);

  double empty = 0;
  {
    QMainWindow window;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(50);
    window.show();
    RunEventLoopFor(1000);
    empty = Measure("an empty window, 50 ms timer", seconds);
  }

  rizazovoz::SimulatedDeviceLibrary devices("1103");
  QTemporaryDir folder;  // settings of their own: the figures are for the defaults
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
    std::fprintf(stderr, "not connected after 5 s\n");
    return 1;
  }
  RunEventLoopFor(1000);  // the first read cycle
  const double program = Measure("the program at rest, 100 ms", seconds);
  std::printf("above the empty window: %.2f %% of one core\n", program - empty);
  return 0;
}
