// The data logger window on the simulated ECU: its controls by name, Start and Stop, and a
// recording that closing the program does not lose.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QUrl>
#include <fstream>
#include <set>
#include <sstream>

#include "gui_test_support.h"
#include "logger/marker_file.h"
#include "program_windows.h"
#include "screen_placement.h"
#include "sim/simulated_device_library.h"
#include "watch/value_condition.h"

namespace rizazovoz {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DataLoggerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::TestApplication();
    windows_ =
        std::make_unique<ProgramWindows>(sim_, ProgramWindowsSetup{settings_.path(), {}, {}});
    Main().show();
    output_ = settings_.path().parent_path().parent_path() / "logs";
    std::filesystem::create_directories(output_);
    Logger().SetLogPath(QString::fromStdString(output_.string()));
  }

  TDashBoardForm& Main() { return windows_->dashboard(); }
  TDataLoggerForm& Logger() { return windows_->dataLogger(); }
  template <typename T>
  T* Find(const char* name) {
    T* found = Logger().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Panel(int i) { return Find<PanelStatusBar>("DataLoggerSB")->panelText(i); }
  void Connect() {
    Main().Connect1Click();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return Main().session().connectionState() == "Connected to ECU"; }));
  }
  void PickTimeBase(const char* seconds) {
    QComboBox* combo = Find<QComboBox>("GrT_Sel_T_Combo");
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(seconds)));
    emit combo->activated(combo->currentIndex());
  }
  std::filesystem::path File() { return output_ / "kelvolog.csv"; }
  // Types into a selector's box as a user would, without pressing Enter.
  QComboBox* Type(const char* selector, const char* text) {
    QComboBox* combo = Find<QComboBox>(selector);
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(text));
    return combo;
  }
  void CloseList(QComboBox* combo) {
    combo->showPopup();
    combo->hidePopup();
  }

  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  std::unique_ptr<ProgramWindows> windows_;
  std::filesystem::path output_;
};

TEST_F(DataLoggerWindow, LaidOutWithItsDefaults) {
  Main().menuActions().dataLogger->trigger();
  EXPECT_TRUE(Logger().isVisible());
  EXPECT_EQ(Logger().windowTitle(), "RizazOvoz DataLogger");
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    auto* graph = Find<QWidget>(QStringLiteral("PGraph%1").arg(n).toLatin1().constData());
    EXPECT_EQ(graph->geometry(), QRect(144, 8 + 120 * (n - 1), 800, 100));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Ch%1ValueLbl").arg(n).toLatin1().constData())->text(),
              "0");
  }
  EXPECT_EQ(Find<QComboBox>("Ch1_Sel_Combo")->currentText(), "RPM");
  EXPECT_EQ(Find<QComboBox>("Ch1_Sel_Combo")->count(), 43);
  EXPECT_EQ(Find<QComboBox>("GrT_Sel_T_Combo")->currentText(), "10");
  EXPECT_TRUE(Find<QCheckBox>("SaveDataCB")->isChecked());
  EXPECT_EQ(Panel(0), "Sample interval: 400ms");
  EXPECT_EQ(Panel(1), "Output file:    kelvolog.csv");

  Logger().SetChannelMode(false);  // raw address channels: the chosen names stay
  EXPECT_EQ(Find<QComboBox>("Ch1_Sel_Combo")->count(), 42);
  EXPECT_EQ(Find<QComboBox>("Ch1_Sel_Combo")->itemText(41), "Address41");
  EXPECT_EQ(Find<QComboBox>("Ch1_Sel_Combo")->currentText(), "RPM");
}

TEST_F(DataLoggerWindow, StartAndStopRecordTheSimulatedEngine) {
  Connect();
  PickTimeBase("1");
  EXPECT_EQ(Panel(0), "Sample interval: 40ms");
  Find<QPushButton>("DL_Start_Button")->click();
  EXPECT_FALSE(Find<QComboBox>("Ch1_Sel_Combo")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("SaveDataCB")->isEnabled());
  ASSERT_TRUE(guitest::WaitFor([&] { return Logger().logger().SampleCount() >= 25; }));
  EXPECT_NE(Find<QLabel>("Ch1ValueLbl")->text(), "0");  // the engine runs
  EXPECT_TRUE(Panel(2).startsWith("File size "));
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_EQ(Panel(2), "Done");
  EXPECT_TRUE(Find<QComboBox>("Ch1_Sel_Combo")->isEnabled());

  const std::string csv = ReadFile(File());
  EXPECT_EQ(csv.rfind("Ostrand log file\r\nTime,", 0), 0u);
  EXPECT_NE(csv.find("\r\nElapsed Time (ms),RPM,MAP,CTS,IAT\r\n40,"), std::string::npos);
  EXPECT_TRUE(csv.ends_with("\r\n"));
}

// The program ends while a recording runs: it is written as Stop would, not lost.
TEST_F(DataLoggerWindow, ClosingTheProgramWhileLoggingWritesTheRecording) {
  Connect();
  PickTimeBase("1");
  Find<QPushButton>("DL_Start_Button")->click();
  ASSERT_TRUE(guitest::WaitFor([&] { return Logger().logger().SampleCount() >= 10; }));
  Main().menuActions().exit->trigger();
  const std::string csv = ReadFile(File());
  EXPECT_NE(csv.find("\r\n400,"), std::string::npos) << csv.substr(0, 200);
  // And the logger's settings were written beside the dashboard's.
  EXPECT_TRUE(std::filesystem::exists(settings_.path().parent_path() / "kelvolog.ini"));
}

// A typed channel takes effect on Enter, when the list closes, and at the latest at Start:
// what a box shows is what is recorded, names the list does not offer included.
TEST_F(DataLoggerWindow, TypedChannelsAreTheOnesRecorded) {
  QComboBox* first = Type("Ch1_Sel_Combo", "Time From Start");
  EXPECT_EQ(Logger().logger().ChannelSelection()[0], "RPM");  // nothing taken yet
  QTest::keyClick(first->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Logger().logger().ChannelSelection()[0], "Time From Start");

  CloseList(Type("Ch2_Sel_Combo", "Address7"));
  EXPECT_EQ(Logger().logger().ChannelSelection()[1], "Address7");

  Type("Ch3_Sel_Combo", "Fault Flags 2");  // no Enter, no list: Start takes it
  Connect();
  Find<QPushButton>("DL_Start_Button")->click();
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_EQ(Logger().logger().ChannelSelection(),
            (std::array<std::string, 4>{"Time From Start", "Address7", "Fault Flags 2", "IAT"}));
  EXPECT_NE(
      ReadFile(File()).find("\r\nElapsed Time (ms),Time From Start,Address7,Fault Flags 2,IAT\r\n"),
      std::string::npos);
}

// A typed time base counts likewise; one that is not a whole number of seconds from 1 to
// 3600 is refused with a message, and the box goes back to the one in force.
TEST_F(DataLoggerWindow, ATypedTimeBaseIsTakenOrRefusedWithAMessage) {
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  QTest::keyClick(Type("GrT_Sel_T_Combo", "45")->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Logger().logger().TimeBase(), "45");
  EXPECT_EQ(Panel(0), "Sample interval: 1800ms");

  for (const char* refused : {"abc", "0", "3601", "2.5"}) {
    SCOPED_TRACE(refused);
    QComboBox* combo = Type("GrT_Sel_T_Combo", refused);
    CloseList(combo);
    EXPECT_EQ(combo->currentText(), "45");
    EXPECT_EQ(Logger().logger().TimeBase(), "45");
    const QString message =
        QStringLiteral("'%1' is not a time base: a whole number of seconds from 1 to 3600")
            .arg(QString::fromLatin1(refused));
    EXPECT_TRUE(guitest::WaitFor([&] { return answerer.Saw(message); }));
  }
  EXPECT_EQ(Panel(0), "Sample interval: 1800ms");
}

// Once ECU 1103 (an air-flow meter ECU) has named itself, "MAP" is marked as a channel it
// does not feed, in the box and in the list; a typed name that is no channel is marked too.
TEST_F(DataLoggerWindow, SelectorsMarkWhatTheEcuDoesNotFeed) {
  QComboBox* map = Find<QComboBox>("Ch2_Sel_Combo");
  EXPECT_EQ(map->toolTip(), "");  // no ECU yet: nothing to judge by
  Connect();
  EXPECT_EQ(map->currentText(), "MAP");
  EXPECT_EQ(map->toolTip(),
            "ECU 1103 does not provide \"MAP\": its column will not follow the engine");
  EXPECT_EQ(map->lineEdit()->palette().color(QPalette::Text), QColor(Qt::gray));
  const int mapEntry = map->findText("MAP");
  EXPECT_EQ(map->itemData(mapEntry, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
  EXPECT_FALSE(map->itemData(map->findText("AFM"), Qt::ForegroundRole).isValid());

  QComboBox* rpm = Find<QComboBox>("Ch1_Sel_Combo");
  EXPECT_EQ(rpm->toolTip(), "");
  // A channel that reads is written as every text on the window's black: white, not black.
  EXPECT_EQ(rpm->lineEdit()->palette().color(QPalette::Text), QColor(Qt::white));
  Type("Ch1_Sel_Combo", "BOGUS");
  EXPECT_EQ(rpm->lineEdit()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(rpm->toolTip(), "\"BOGUS\" is not a channel name: its column will hold 0");
}

// On a netbook's 1024 by 600 the window is as tall as the screen allows: the channel rows
// scroll, the time base, Start, Stop and the status bar stay in view. Where it fits, nothing
// scrolls and the window has its natural size.
TEST_F(DataLoggerWindow, FitsASmallScreenWithItsControlsInView) {
  struct ScreenCase {
    QRect usable;
    bool scrolls;
  };
  for (const ScreenCase& c :
       {ScreenCase{{0, 0, 1024, 600}, true}, ScreenCase{{0, 0, 1366, 768}, false}}) {
    SCOPED_TRACE(c.usable.width());
    Logger().hide();
    Logger().FitInside(c.usable);
    Logger().Present();
    QCoreApplication::processEvents();
    const QMargins frame = FrameMargins(Logger());
    EXPECT_LE(Logger().height() + frame.top() + frame.bottom(), c.usable.height());
    EXPECT_LE(Logger().width() + frame.left() + frame.right(), c.usable.width());
    for (const char* name :
         {"DL_Start_Button", "DL_Stop_Button", "GrT_Sel_T_Combo", "SaveDataCB", "DataLoggerSB"}) {
      SCOPED_TRACE(name);
      QWidget* widget = Find<QWidget>(name);
      EXPECT_EQ(widget->visibleRegion().boundingRect(), widget->rect());
    }
    auto* rows = Find<QScrollArea>("DataLoggerRows");
    EXPECT_EQ(rows->verticalScrollBar()->isVisible(), c.scrolls);
    EXPECT_FALSE(rows->horizontalScrollBar()->isVisible());
    QWidget* lastGraph = Find<QWidget>("PGraph4");
    rows->ensureWidgetVisible(lastGraph, 0, 0);
    EXPECT_EQ(lastGraph->visibleRegion().boundingRect(), lastGraph->rect());
  }
}

// Every menu and every item opens with Alt and a letter of its own; F5 and F6 start and stop
// logging, in the logger and on the dashboard, and the buttons' tool tips tell of them.
TEST_F(DataLoggerWindow, MenusHaveKeysAndStartAndStopTheirs) {
  const auto mnemonic = [](const QString& text) {
    const qsizetype at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  std::set<QChar> titles;
  for (QAction* menu : Logger().menuBar()->actions()) {
    SCOPED_TRACE(menu->text().toStdString());
    EXPECT_TRUE(titles.insert(mnemonic(menu->text())).second) << "no key, or a clash";
    std::set<QChar> items;
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      EXPECT_TRUE(items.insert(mnemonic(item->text())).second) << item->text().toStdString();
    }
  }
  EXPECT_TRUE(Find<QPushButton>("DL_Start_Button")->toolTip().contains("F5"));
  EXPECT_TRUE(Find<QPushButton>("DL_Stop_Button")->toolTip().contains("F6"));

  Connect();
  struct KeyCase {
    QWidget* window;
    Qt::Key key;
    bool logging;
  };
  Logger().Present();
  for (const KeyCase& c :
       {KeyCase{&Logger(), Qt::Key_F5, true}, KeyCase{&Logger(), Qt::Key_F6, false},
        KeyCase{&Main(), Qt::Key_F5, true}, KeyCase{&Main(), Qt::Key_F6, false}}) {
    SCOPED_TRACE(c.window->objectName().toStdString() + " " + std::to_string(c.key));
    c.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window));
    QTest::keyClick(c.window, c.key);
    EXPECT_EQ(Logger().logger().Logging(), c.logging);
  }
}

// While the logger records, the dashboard says so and for how long; after Stop the status
// bar shows where the file went and offers its folder. Logging without saving is no recording.
TEST_F(DataLoggerWindow, TheDashboardShowsARecordingAndStopTellsWhereTheFileWent) {
  Connect();
  PanelStatusBar* dashboard = Main().findChild<PanelStatusBar*>(QStringLiteral("DashBoardSB"));
  auto* link = Find<QLabel>("OpenFolderLink");
  Find<QPushButton>("DL_Start_Button")->click();
  EXPECT_EQ(dashboard->panelText(4), "REC 00:00");
  EXPECT_TRUE(guitest::WaitFor([&] { return dashboard->panelText(4) == "REC 00:01"; }));
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_EQ(dashboard->panelText(4), "");

  const QString path = QString::fromStdString(File().string());
  EXPECT_EQ(Panel(1), path);
  EXPECT_EQ(Find<PanelStatusBar>("DataLoggerSB")->findChild<QLabel*>("Panel2")->toolTip(),
            "Saved as " + path);
  EXPECT_TRUE(link->isVisibleTo(&Logger()));
  const QString folder = QUrl::fromLocalFile(QString::fromStdString(output_.string())).toString();
  EXPECT_EQ(link->text(), QStringLiteral("<a href=\"%1\">Open folder</a>").arg(folder));

  Find<QCheckBox>("SaveDataCB")->setChecked(false);
  Find<QPushButton>("DL_Start_Button")->click();
  EXPECT_EQ(Panel(1), "Output file:    kelvolog.csv");  // the next file is not saved yet
  EXPECT_FALSE(link->isVisibleTo(&Logger()));
  EXPECT_EQ(dashboard->panelText(4), "");
  Find<QPushButton>("DL_Stop_Button")->click();
}

// "Close" hides the logger and leaves the program running; the decimal-comma choice applies
// from the next Start, cannot change while logging and is kept in the logger's settings.
TEST_F(DataLoggerWindow, CloseHidesAndTheDecimalCommaChoiceIsKept) {
  Connect();
  Logger().Present();
  QAction* decimalComma = Logger().findChild<QAction*>(QStringLiteral("DecimalComma1"));
  ASSERT_NE(decimalComma, nullptr);
  EXPECT_FALSE(decimalComma->isChecked());
  decimalComma->trigger();
  Find<QPushButton>("DL_Start_Button")->click();
  EXPECT_FALSE(decimalComma->isEnabled());
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_TRUE(decimalComma->isEnabled());
  EXPECT_NE(ReadFile(File()).find("\r\nElapsed Time (ms);RPM;MAP;CTS;IAT\r\n"), std::string::npos);

  Logger().findChild<QAction*>(QStringLiteral("Close1"))->trigger();
  EXPECT_FALSE(Logger().isVisible());
  EXPECT_TRUE(Main().isVisible());
  const std::filesystem::path ini = settings_.path().parent_path() / "kelvolog.ini";
  EXPECT_NE(ReadFile(ini).find("DecimalComma=1"), std::string::npos);
  windows_.reset();
  windows_ = std::make_unique<ProgramWindows>(sim_, ProgramWindowsSetup{settings_.path(), {}, {}});
  EXPECT_TRUE(Logger().findChild<QAction*>(QStringLiteral("DecimalComma1"))->isChecked());
}

// The marker key in the logger opens a note field: Enter keeps the note, Escape the marker
// without one (and does not close the window). The dashboard's key and a raised alarm drop
// markers too. They are written beside the file, and go to a capture under way.
TEST_F(DataLoggerWindow, MarkersWithTheirNotesGoBesideTheFileAndIntoTheCapture) {
  std::vector<std::string> captured;
  Logger().SetMarkerCapture([&](const std::string& note, std::chrono::steady_clock::time_point) {
    captured.push_back(note);
  });
  Connect();
  PickTimeBase("1");
  Logger().Present();
  Logger().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Logger()));
  QTest::keyClick(&Logger(), Qt::Key_F7);
  EXPECT_EQ(Logger().logger().Recorder().Markers().size(), 0u) << "no recording, no marker";

  QTest::keyClick(&Logger(), Qt::Key_F5);
  ASSERT_TRUE(guitest::WaitFor([&] { return Logger().logger().SampleCount() >= 3; }));
  auto* note = Find<QLineEdit>("MarkerNote");
  QTest::keyClick(&Logger(), Qt::Key_F7);
  ASSERT_TRUE(note->isVisible());
  EXPECT_TRUE(note->hasFocus());
  QTest::keyClicks(note, QStringLiteral("hesitated"));
  QTest::keyClick(note, Qt::Key_Return);
  EXPECT_FALSE(note->isVisible());
  QTest::keyClick(&Logger(), Qt::Key_F7);
  QTest::keyClicks(note, QStringLiteral("not this"));
  QTest::keyClick(note, Qt::Key_Escape);
  EXPECT_FALSE(note->isVisible());
  EXPECT_TRUE(Logger().isVisible());
  EXPECT_EQ(captured, (std::vector<std::string>{"hesitated", ""}));

  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  QTest::keyClick(&Main(), Qt::Key_F7);
  EXPECT_EQ(Logger().logger().Recorder().Markers().size(), 3u);
  Main().SetAlarms({*ParseCondition("RPM>300").condition});  // the engine idles near 800
  ASSERT_TRUE(guitest::WaitFor([&] { return captured.size() >= 3; }));
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_EQ(Panel(2), "Done");

  const MarkerRead read = ReadMarkers(ReadFile(MarkerFilePath(File())));
  EXPECT_EQ(read.skippedLines, 0);
  std::vector<std::string> notes;
  for (const Marker& marker : read.markers) {
    notes.push_back(marker.note);
    EXPECT_GE(marker.elapsedMs, 3 * 40) << "on the log's time line";
  }
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], "hesitated");
  EXPECT_EQ(notes[1], "");
  EXPECT_EQ(notes[2], "") << "the dashboard's marker, its note field left untouched";
  EXPECT_TRUE(notes[3].starts_with("Alarm: RPM>300")) << notes[3];
  EXPECT_EQ(captured.size(), 4u);
}

// "Start on trigger" arms the recording: a condition that is none is refused at Start with
// the reason and nothing starts; a good one shows "Armed: ..." and is kept in the settings.
TEST_F(DataLoggerWindow, StartOnTriggerArmsOrRefusesABadCondition) {
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  Connect();
  Find<QCheckBox>("TriggerCB")->setChecked(true);
  Find<QLineEdit>("TriggerCondition")->setText(QStringLiteral("CTS>>"));
  Find<QPushButton>("DL_Start_Button")->click();
  EXPECT_FALSE(Logger().logger().Logging());
  EXPECT_TRUE(guitest::WaitFor([&] {
    return answerer.Saw(QStringLiteral(
        "Trigger: \"CTS>>\" is no condition: the limit must be a number, as \"105\" or \"12.5\""));
  }));

  Find<QLineEdit>("TriggerCondition")->setText(QStringLiteral("CTS>1000"));
  Find<QSpinBox>("TriggerPre")->setValue(5);
  Find<QPushButton>("DL_Start_Button")->click();
  ASSERT_TRUE(Logger().logger().Logging());
  EXPECT_FALSE(Find<QLineEdit>("TriggerCondition")->isEnabled());
  EXPECT_TRUE(guitest::WaitFor([&] { return Panel(2) == "Armed: CTS>1000"; }))
      << Panel(2).toStdString();
  Find<QPushButton>("DL_Stop_Button")->click();
  EXPECT_EQ(Panel(2), "Not triggered: nothing saved");
  EXPECT_FALSE(std::filesystem::exists(File()));

  Logger().close();
  const std::string ini = ReadFile(settings_.path().parent_path() / "kelvolog.ini");
  EXPECT_NE(ini.find("[Trigger]\nOn=1\nCondition=CTS>1000\nPre=5\n"), std::string::npos) << ini;
}

}  // namespace
}  // namespace rizazovoz
