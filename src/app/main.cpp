// The program: checks the command line, picks the interface (or the recorded ECU of a
// capture, with its player), creates every window (the dashboard first, which starts the
// link thread) and runs the event loop until the dashboard closes, by its Exit item, its
// close box or a quit signal.
#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "program_devices.h"
#include "program_images.h"
#include "program_windows.h"
#include "quit_signals.h"
#include "replay_player_form.h"
#include "rizazovoz_version.h"
#include "screen_placement.h"
#include "settings/data_folder.h"
#include "settings/user_manual.h"
#include "startup_options.h"

namespace {

// Errors raised while an event is handled are shown and the program goes on.
class RizazOvozApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(error.what()));
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  // Checked before the application object exists: a bad command line, --help and --version
  // need no display.
  rizazovoz::StartupParse parse =
      rizazovoz::ParseStartupOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "rizazovoz: %s\n%s", parse.error.c_str(),
                 rizazovoz::StartupUsage().c_str());
    return 2;
  }
  if (parse.options.help) {
    std::fputs(rizazovoz::StartupUsage().c_str(), stdout);
    return 0;
  }
  if (parse.options.version) {
    std::printf("RizazOvoz DashBoard v%s\n", rizazovoz::kVersion);
    return 0;
  }

  RizazOvozApplication app(argc, argv);
  // The application's title, as the task bar shows it; the dashboard has its own caption.
  QApplication::setApplicationName(QStringLiteral("RizazOvoz V1.2"));
  QApplication::setWindowIcon(rizazovoz::ProgramIcon());
  // The dashboard may be hidden behind the data viewer; closing it ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  // Files to view are named from where the program was started, before it moves.
  for (std::string& file : parse.options.viewPaths) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    if (!absolute.empty()) file = absolute.string();
  }
  // From the menu: the settings' relative paths are taken from the user's data folder, not
  // from the folder the desktop happened to start the program in.
  if (parse.options.dataFolder) {
    const auto folder =
        rizazovoz::UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    const std::string error = folder ? rizazovoz::EnterDataFolder(*folder)
                                     : "no data folder: neither XDG_DATA_HOME nor HOME names one";
    if (!error.empty()) {
      std::fprintf(stderr, "rizazovoz: %s\n", error.c_str());
      QMessageBox::critical(nullptr, QApplication::applicationName(),
                            QString::fromStdString(error));
      return 1;
    }
  }

  try {
    const rizazovoz::SteadyClock clock;
    rizazovoz::ProgramDevices devices = rizazovoz::MakeProgramDevices(parse.options, clock);
    if (!devices.error.empty()) {
      std::fprintf(stderr, "rizazovoz: %s\n", devices.error.c_str());
      QMessageBox::critical(nullptr, QApplication::applicationName(),
                            QString::fromStdString(devices.error));
      return 1;
    }
    if (!devices.warning.empty()) std::fprintf(stderr, "rizazovoz: %s\n", devices.warning.c_str());
    rizazovoz::ProgramWindowsSetup setup;
    setup.startup = parse.options;
    setup.userManual = rizazovoz::FindUserManual(QApplication::applicationDirPath().toStdString());
    rizazovoz::ProgramWindows windows(*devices.library, setup);
    rizazovoz::TDashBoardForm& dashboard = windows.dashboard();
    if (rizazovoz::CapturingDeviceLibrary* capture = devices.capture) {
      // The logger's markers go into the capture too.
      windows.dataLogger().SetMarkerCapture(
          [capture](const std::string& note, std::chrono::steady_clock::time_point at) {
            capture->RecordMarker(note, at);
          });
    }
    QObject::connect(&dashboard, &rizazovoz::TDashBoardForm::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    rizazovoz::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &rizazovoz::QuitSignals::received, &dashboard, &QWidget::close);
    dashboard.show();
    std::unique_ptr<rizazovoz::TReplayPlayerForm> player;
    if (devices.timeline) {
      player = std::make_unique<rizazovoz::TReplayPlayerForm>(
          *devices.timeline, devices.recording->startUnixMicros(), devices.warning, &dashboard);
      rizazovoz::PresentBeside(*player, &dashboard);
    }
    if (!parse.options.viewPaths.empty()) {
      QStringList files;
      for (const std::string& file : parse.options.viewPaths) files << QString::fromStdString(file);
      windows.logViewer().OpenFiles(files);
    }
    if (parse.options.connect) dashboard.Connect1Click();
    const int status = QApplication::exec();
    if (const std::string error = devices.FinishCapture(); !error.empty()) {
      std::fprintf(stderr, "rizazovoz: %s\n", error.c_str());
    }
    return status;
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QString::fromUtf8(error.what()));
    return 1;
  }
}
