// The program under a real window manager (openbox on a virtual screen), as a user's desktop
// runs it: windows keep their places from one start to the next, and come back on screen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui_test_support.h"

namespace rizazovoz {
namespace {

#ifdef RIZAZOVOZ_PROGRAM_PATH

bool HaveTools() {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  }
  return true;
}

// Runs `script` (sh, with the program's path as $0) under openbox on a virtual screen.
QString UnderOpenbox(const std::filesystem::path& folder, const std::string& script,
                     const char* screen) {
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  run.setProcessEnvironment(environment);
  run.setWorkingDirectory(QString::fromStdString(folder.string()));
  run.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"),
             QStringLiteral("-screen 0 %1x24").arg(QString::fromLatin1(screen)),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QString::fromStdString("openbox >/dev/null 2>&1 & sleep 1\n" + script),
             QStringLiteral(RIZAZOVOZ_PROGRAM_PATH)});
  EXPECT_TRUE(run.waitForFinished(60000)) << "still running";
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  return QString::fromUtf8(run.readAllStandardOutput());
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program `starts` times, one after the other, each closed by SIGTERM (as a
// desktop logging out closes it) once up, on a screen of that size under openbox.
void StartUnderOpenbox(const std::filesystem::path& folder, int starts, const char* screen) {
  UnderOpenbox(folder,
               "for i in $(seq " + std::to_string(starts) + "); do\n"
               "  \"$0\" --simulate >/dev/null 2>&1 & p=$!\n"
               "  sleep 2\n"
               "  kill -TERM $p; wait $p\n"
               "done\n",
               screen);
}

TEST(UnderAWindowManager, FiveStartsLeaveTheWindowsWhereTheyWere) {
  if (!HaveTools()) GTEST_SKIP() << "xvfb-run or openbox is not installed";
  guitest::TempSettingsFile settings;
  const std::filesystem::path folder = settings.path().parent_path().parent_path();
  std::filesystem::create_directories(folder / "bin");
  std::ofstream(folder / "bin/kelvodash.ini") << "[Form]\r\nTop=120\r\nLeft=200\r\n";
  StartUnderOpenbox(folder, 5, "1366x768");
  const std::string written = Read(folder / "bin/kelvodash.ini");
  EXPECT_NE(written.find("Top=120\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Left=200\r\n"), std::string::npos) << written;
}

TEST(UnderAWindowManager, APositionOffEveryScreenComesBackInside) {
  if (!HaveTools()) GTEST_SKIP() << "xvfb-run or openbox is not installed";
  guitest::TempSettingsFile settings;
  const std::filesystem::path folder = settings.path().parent_path().parent_path();
  std::filesystem::create_directories(folder / "bin");
  // Left on a second monitor, since unplugged, and dragged above the top.
  std::ofstream(folder / "bin/kelvodash.ini") << "[Form]\r\nTop=-300\r\nLeft=3000\r\n";
  StartUnderOpenbox(folder, 1, "1024x600");
  const std::string written = Read(folder / "bin/kelvodash.ini");
  const auto number = [&](const char* key) {
    const std::size_t at = written.find(key);
    return at == std::string::npos ? -100000 : std::stoi(written.substr(at + std::strlen(key)));
  };
  // The client area, below the title bar, with the whole window on the 1024-pixel screen.
  EXPECT_GE(number("Top="), 1) << written;
  EXPECT_LE(number("Top="), 100) << written;
  EXPECT_GE(number("Left="), 0) << written;
  EXPECT_LE(number("Left="), 1024 - 767) << written;
}

// A secondary window closed and opened again comes back where it was, not a title bar lower.
TEST(UnderAWindowManager, AWindowOpenedAgainComesBackWhereItWas) {
  if (!HaveTools()) GTEST_SKIP() << "xvfb-run, openbox or xdotool is not installed";
  guitest::TempSettingsFile settings;
  const std::filesystem::path folder = settings.path().parent_path().parent_path();
  std::filesystem::create_directories(folder / "bin");
  const QString places = UnderOpenbox(
      folder,
      "\"$0\" --simulate >/dev/null 2>&1 & p=$!\n"
      "sleep 2\n"
      "w=$(xdotool search --name 'DashBoard' | head -1)\n"
      "for i in 1 2 3; do\n"
      "  xdotool windowactivate --sync $w; sleep 0.3\n"
      "  xdotool key alt+v; sleep 0.3; xdotool key Down Return; sleep 1\n"
      "  xdotool getwindowgeometry $(xdotool search --onlyvisible --name 'DataLogger' | head -1) | grep Position\n"
      "  xdotool key Escape; sleep 0.5\n"
      "done\n"
      "kill -TERM $p; wait $p\n",
      "1024x600");
  const QStringList lines = places.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << places.toStdString();
  EXPECT_EQ(lines[1].toStdString(), lines[0].toStdString());
  EXPECT_EQ(lines[2].toStdString(), lines[0].toStdString());
}

#else
TEST(UnderAWindowManager, NeedsTheProgram) { GTEST_SKIP() << "the program is not part of this build"; }
#endif

}  // namespace
}  // namespace rizazovoz
