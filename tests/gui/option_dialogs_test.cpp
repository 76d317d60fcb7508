// The settings file and the option dialogs, through the windows as a user works them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <fstream>
#include <sstream>

#include "gui_test_support.h"
#include "panel_status_bar.h"
#include "program_windows.h"
#include "quit_signals.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

// Reads in binary so that the \r\n line ends the program writes stay in the string the tests
// compare; a missing file yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // Creates the folders first, because TempSettingsFile's path puts the file in a bin folder that
  // mkdtemp does not create.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class OptionDialogs : public ::testing::Test {
 protected:
  void SetUp() override { guitest::TestApplication(); }

  // The program's windows on the simulated ECU, reading the settings file as it is now.
  void Start() {
    // Each Start builds fresh windows over the same simulated device and settings file, so a
    // second Start in one test acts as the program's next run.
    setup_.settingsPath = settings_.path();
    windows_ = std::make_unique<ProgramWindows>(sim_, setup_);
    Main().show();
  }
  // Closed as by File > Exit, which writes the settings.
  void Exit() {
    // Triggering the menu action closes the program as a user would; resetting then destroys the
    // windows so that Start can build them anew.
    Main().menuActions().exit->trigger();
    windows_.reset();
  }
  TDashBoardForm& Main() { return windows_->dashboard(); }
  // Finds the status bar by object name; the tests read panel 1 for the connection state and panel
  // 2 for the sample rate.
  QString Panel(int i) { return Main().findChild<PanelStatusBar*>("DashBoardSB")->panelText(i); }
  template <typename T>
  T* In(QWidget& window, const char* name) {
    // Looks a child up by object name; a missing one records a failure naming it and returns null
    // to the caller.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void ConnectToEcu() {
    // Connecting completes later, so the test waits, up to WaitFor's ten seconds, for the status
    // bar to report the connection.
    Main().Connect1Click();
    ASSERT_TRUE(guitest::WaitFor([&] { return Panel(1) == "Connected to ECU"; }));
  }
  std::uint32_t EcuBaudRate() {
    // Reads the rate the simulated ECU is actually set to, through the simulator's Inspect, rather
    // than what the dialog shows.
    return sim_.Inspect([](const SimulatedEcu& ecu) { return ecu.baudRate(); });
  }
  const GaugeProperties& Gauge(const char* name) {
    // The reference points into the named gauge, so it is valid only while the current windows
    // live.
    return In<TKelvoGauge>(Main(), name)->properties();
  }

  // The simulated device outlives each Start and Exit, so its rate and whether it is open can
  // still be checked after the windows are gone.
  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  ProgramWindowsSetup setup_;
  // Null before Start and after Exit; Main and the other helpers need it set.
  std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(OptionDialogs, AFileWithOnlyTheSampleRateStartsWithItAndIsWrittenWhole) {
  // Only SampleRate is given, so at exit the program must write every other setting with its
  // default, in the order the expected text shows.
  WriteFile(settings_.path(), "[Comms]\r\nSampleRate=250\r\n");
  Start();
  // 250 ms is 5 ticks of 50 ms; a later test gives 3 ticks for 150 ms and 1 tick for 75 ms, so a
  // part tick is dropped.
  EXPECT_EQ(Main().session().poller().ticksPerSample(), 5);
  EXPECT_EQ(Panel(2), "Sample Rate 250ms");
  // With no Top or Left in the file, the window starts at 50,50, and these are the values written
  // back under [Form].
  EXPECT_EQ(Main().pos(), QPoint(50, 50));
  Exit();
  EXPECT_EQ(ReadFile(settings_.path()),
            "[Comms]\r\nSampleRate=250\r\nBaudRate=15625\r\n\r\n[Form]\r\nTop=50\r\nLeft=50\r\n"
            "InitMax=0\r\n\r\n[Display]\r\nTempUnits=C\r\nSpeedUnits=MPH\r\nMPGDial=IAC\r\n\r\n"
            "[InjFlow]\r\nFlowRate=210\r\n");
}

TEST_F(OptionDialogs, ChoosingABaudRateWhileConnectedSwitchesTheLineAndIsKept) {
  Start();
  ConnectToEcu();
  TCommsForm& comms = windows_->comms();
  // The Baud Rate menu item shows the comms dialog, whose combo starts at the rate in force, 15625
  // by default.
  Main().menuActions().baudRate->trigger();
  ASSERT_TRUE(comms.isVisible());
  auto* combo = In<QComboBox>(comms, "CommsBaudCombo");
  EXPECT_EQ(combo->currentText(), "15625");
  combo->setCurrentIndex(combo->findText("7812"));  // a choice from the list applies at once
  EXPECT_EQ(EcuBaudRate(), 7812u);
  In<QPushButton>(comms, "ComsSelBtn")->click();
  EXPECT_FALSE(comms.isVisible());
  Exit();
  EXPECT_NE(ReadFile(settings_.path()).find("BaudRate=7812"), std::string::npos);

  Start();  // the next run opens the line at 7812
  EXPECT_EQ(In<QComboBox>(windows_->comms(), "CommsBaudCombo")->currentText(), "7812");
  ConnectToEcu();
  EXPECT_EQ(EcuBaudRate(), 7812u);
}

TEST_F(OptionDialogs, ATypedTextThatIsNotANumberIsRefusedAndTheDialogStays) {
  Start();
  TCommsForm& comms = windows_->comms();
  comms.Present();
  auto* combo = In<QComboBox>(comms, "CommsBaudCombo");
  combo->setEditText("78x");  // typed: not applied, no message while typing
  EXPECT_EQ(Main().BaudRateText(), "15625");
  // Made before the click because the message box is modal: it blocks inside click(), and only the
  // answerer's timer, run by the nested event loop, can close it.
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  In<QPushButton>(comms, "ComsSelBtn")->click();
  // By the time click() returns, the box has been answered and recorded, so it can be counted at
  // once.
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].text, "'78x' is not a valid integer value");
  EXPECT_TRUE(comms.isVisible());

  TSampleRateForm& rate = windows_->sampleRate();
  rate.Present();
  auto* rateCombo = In<QComboBox>(rate, "SampleRateCB");
  // With no settings file, the sample-rate combo starts at 100.
  EXPECT_EQ(rateCombo->currentText(), "100");
  rateCombo->setEditText("fast");
  In<QPushButton>(rate, "SampleRateBtn")->click();
  ASSERT_EQ(answerer.boxes().size(), 2u);
  EXPECT_EQ(answerer.boxes()[1].text, "'fast' is not a valid integer value");
  EXPECT_TRUE(rate.isVisible());
  // The refused text leaves the poller at its earlier interval.
  EXPECT_EQ(Main().session().poller().sampleIntervalMs(), 100);
}

TEST_F(OptionDialogs, SampleRatesApplyFromTheNextTickAndBelow50AreRaisedTo50) {
  Start();
  TSampleRateForm& rate = windows_->sampleRate();
  auto* combo = In<QComboBox>(rate, "SampleRateCB");
  // Each tuple is the typed text, the expected status-bar text and the ticks per sample: spaces
  // round a number are accepted, and 20 is shown as 50.
  for (const auto& [typed, shown, ticks] :
       {std::tuple{"75", "Sample Rate 75ms", 1}, std::tuple{" 150 ", "Sample Rate 150ms", 3},
        std::tuple{"20", "Sample Rate 50ms", 1}}) {
    SCOPED_TRACE(typed);
    rate.Present();
    combo->setEditText(QString::fromLatin1(typed));
    In<QPushButton>(rate, "SampleRateBtn")->click();
    EXPECT_FALSE(rate.isVisible());
    EXPECT_EQ(Panel(2), shown);
    EXPECT_EQ(Main().session().poller().ticksPerSample(), ticks);
  }
  // The combo keeps the raised 50, not the 20 that was typed.
  EXPECT_EQ(combo->currentText(), "50");
  Exit();
  EXPECT_NE(ReadFile(settings_.path()).find("\nSampleRate=50\n"), std::string::npos);
}

// Fastest is the first choice; it is kept beside SampleRate=50 and comes back at the next run,
// and choosing an interval ends it.
TEST_F(OptionDialogs, FastestIsChosenKeptAndEndedByAnInterval) {
  Start();
  TSampleRateForm& rate = windows_->sampleRate();
  auto* combo = In<QComboBox>(rate, "SampleRateCB");
  rate.Present();
  // Index 0 of the combo is Fastest.
  combo->setCurrentIndex(0);
  EXPECT_EQ(combo->currentText(), "Fastest");
  In<QPushButton>(rate, "SampleRateBtn")->click();
  EXPECT_FALSE(rate.isVisible());
  EXPECT_EQ(Panel(2), "Sample Rate Fastest");
  EXPECT_TRUE(Main().session().poller().fastest());
  Exit();
  EXPECT_NE(ReadFile(settings_.path()).find("\nSampleRate=50\nFastest=1\n"), std::string::npos)
      << ReadFile(settings_.path());

  Start();
  TSampleRateForm& again = windows_->sampleRate();
  again.Present();
  auto* againCombo = In<QComboBox>(again, "SampleRateCB");
  // The next run reads Fastest back, and the dialog shows it instead of the stored interval.
  EXPECT_EQ(againCombo->currentText(), "Fastest");
  againCombo->setEditText(QStringLiteral("200"));
  In<QPushButton>(again, "SampleRateBtn")->click();
  // Typing an interval and pressing the button turns Fastest off.
  EXPECT_FALSE(Main().session().poller().fastest());
  EXPECT_EQ(Panel(2), "Sample Rate 200ms");
}

TEST_F(OptionDialogs, UnitsApplyOnClickAndCloseAppliesWhatTheButtonsShow) {
  Start();
  TUnitsSelForm& units = windows_->units();
  Main().menuActions().units->trigger();
  // A radio button applies on its own click, before the dialog's button: TempF_RB raises the
  // coolant gauge's top to 250, and KPK_RB then sets the speedometer's to 240.
  In<QRadioButton>(units, "TempF_RB")->click();
  EXPECT_EQ(Gauge("CTSGauge").maxValue, 250);
  In<QRadioButton>(units, "KPK_RB")->click();
  EXPECT_EQ(Gauge("Speedo").maxValue, 240);
  In<QPushButton>(units, "UnitsSelectBtn")->click();
  EXPECT_FALSE(units.isVisible());
  // The titles are checked after the dialog has closed, with the units still in force.
  EXPECT_EQ(Gauge("CTSGauge").title, "CTS (F)");
  EXPECT_EQ(Gauge("Speedo").title, "KPH");
  Exit();

  // The next run reads F and KPH, and its dialog shows them: Close keeps them.
  Start();
  // ATSGauge was never touched in the first run, so its Fahrenheit title can only come from the
  // units read back from the file.
  EXPECT_EQ(Gauge("ATSGauge").title, "IAT (F)");
  windows_->units().Present();
  EXPECT_TRUE(In<QRadioButton>(windows_->units(), "TempF_RB")->isChecked());
  EXPECT_TRUE(In<QRadioButton>(windows_->units(), "KPK_RB")->isChecked());
  In<QPushButton>(windows_->units(), "UnitsSelectBtn")->click();
  EXPECT_EQ(Gauge("ATSGauge").title, "IAT (F)");
  EXPECT_EQ(Gauge("Speedo").title, "KPH");
}

// Each dialog shows what is in force whenever it is opened, so that Close or OK without a
// change changes nothing, and the file is written back as it was read.
TEST_F(OptionDialogs, EveryDialogShowsTheSettingsInForceAndOkChangesNothing) {
  // BaudRate comes before SampleRate here, the reverse of the order the program writes, so the
  // checks below look for each key on its own.
  WriteFile(settings_.path(),
            "[Comms]\r\nBaudRate=7812\r\nSampleRate=250\r\n\r\n[Display]\r\nTempUnits=F\r\n"
            "SpeedUnits=KPH\r\n");
  Start();
  TCommsForm& comms = windows_->comms();
  comms.Present();
  EXPECT_EQ(In<QComboBox>(comms, "CommsBaudCombo")->currentText(), "7812");
  In<QPushButton>(comms, "ComsSelBtn")->click();
  TSampleRateForm& rate = windows_->sampleRate();
  rate.Present();
  EXPECT_EQ(In<QComboBox>(rate, "SampleRateCB")->currentText(), "250");
  In<QPushButton>(rate, "SampleRateBtn")->click();
  // Changed behind the dialog's back (by the file, another run...): shown at the next opening.
  Main().SetSampleInterval(150);
  rate.Present();
  EXPECT_EQ(In<QComboBox>(rate, "SampleRateCB")->currentText(), "150");
  In<QPushButton>(rate, "SampleRateBtn")->click();
  TUnitsSelForm& units = windows_->units();
  units.Present();
  // Tab starts at the choices: the checked temperature unit has the focus.
  EXPECT_EQ(units.focusWidget(), In<QRadioButton>(units, "TempF_RB"));
  In<QPushButton>(units, "UnitsSelectBtn")->click();
  Exit();
  const std::string written = ReadFile(settings_.path());
  // Each setting is searched for alone, so the order and the added defaults do not matter;
  // SampleRate must be the 150 set from code, not the 250 read from the file.
  for (const char* kept : {"BaudRate=7812", "SampleRate=150", "TempUnits=F", "SpeedUnits=KPH"}) {
    EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
  }
}

TEST_F(OptionDialogs, AFileThatCannotBeWrittenIsReportedAndTheProgramStillCloses) {
  // A file named bin stands where the settings folder should be, so neither the dashboard's file
  // nor the logger's beside it can be written.
  WriteFile(settings_.path().parent_path(), "a file where the folder bin goes");
  Start();
  bool closed = false;
  // Connected before the exit is triggered, so that the signal cannot be missed.
  QObject::connect(&Main(), &TDashBoardForm::closed, [&] { closed = true; });
  // Both failure boxes are modal and open inside trigger(); the answerer presses Ok on each so
  // that the exit can go on.
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  Main().menuActions().exit->trigger();
  // The dashboard has closed even though both writes failed.
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Main().isVisible());
  // The dashboard's file, then the logger's beside it: each says which and why.
  ASSERT_EQ(answerer.boxes().size(), 2u);
  EXPECT_TRUE(answerer.boxes()[0].text.contains(QString::fromStdString(settings_.path().string())))
      << answerer.boxes()[0].text.toStdString();
  EXPECT_TRUE(answerer.boxes()[1].text.contains(QStringLiteral("kelvolog.ini")))
      << answerer.boxes()[1].text.toStdString();
}

// A desktop logging out sends SIGTERM: the program closes as by Exit.
TEST_F(OptionDialogs, AQuitSignalClosesTheWindowAndWritesTheSettings) {
  Start();
  Main().ApplySpeedUnit(QStringLiteral("KPH"));
  ConnectToEcu();
  QuitSignals quitSignals;
  // The dashboard's close runs when QuitSignals emits received; the close is awaited below rather
  // than checked right after raise.
  QObject::connect(&quitSignals, &QuitSignals::received, &Main(), &QWidget::close);
  bool closed = false;
  QObject::connect(&Main(), &TDashBoardForm::closed, [&] { closed = true; });
  // By default SIGTERM would end the test process, so this relies on the QuitSignals object above
  // being alive at this point.
  std::raise(SIGTERM);
  ASSERT_TRUE(guitest::WaitFor([&] { return closed; }));
  // The device is closed as part of closing and may finish after the closed signal, so it is
  // awaited separately.
  EXPECT_TRUE(guitest::WaitFor([&] { return !sim_.isOpen(); }));
  // The unit set from code before the signal is found in the file, so the settings were written as
  // on Exit.
  EXPECT_NE(ReadFile(settings_.path()).find("SpeedUnits=KPH"), std::string::npos);
}

// Records the URLs QDesktopServices hands to it instead of opening them. The handler is called by
// slot name, which needs Q_OBJECT and the .moc include at the end of the file.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

TEST_F(OptionDialogs, TheHelpWindowOpensTheManual) {
  // The manual goes in the temporary folder's root, beside bin, so it is removed together with the
  // settings.
  const std::filesystem::path manual = settings_.path().parent_path().parent_path() / "index.html";
  WriteFile(manual, "<html></html>");
  // Must be set before Start, which hands setup_ to ProgramWindows.
  setup_.userManual = manual;
  Start();
  Main().menuActions().help->trigger();
  THelpForm& help = windows_->help();
  ASSERT_TRUE(help.isVisible());
  EXPECT_EQ(help.windowTitle(), "Help");
  EXPECT_EQ(help.size(), QSize(405, 334));
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  In<QPushButton>(help, "OpenManualBtn")->click();
  // The handler is removed right after each use, so no other file URL reaches the catcher once it
  // is gone.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(catcher.opened,
            QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(manual.string()))});
  In<QPushButton>(help, "CloseBtn")->click();
  EXPECT_FALSE(help.isVisible());

  // F1, from any window: the manual itself.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  windows_->dataViewer().Present();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&windows_->dataViewer()));
  QTest::keyClick(&windows_->dataViewer(), Qt::Key_F1);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // F1 in the data viewer opens the same manual directly, adding a second URL to the catcher.
  EXPECT_EQ(catcher.opened.size(), 2);
}

// Escape closes a secondary window, as its Close does; the dashboard stays.
TEST_F(OptionDialogs, EscapeClosesSecondaryWindowsButNotTheDashboard) {
  Start();
  for (QWidget* window : std::initializer_list<QWidget*>{
           &windows_->dataViewer(), &windows_->faultCodes(), &windows_->statusFlags(),
           &windows_->actuators(), &windows_->ecuId(), &windows_->dataLogger(),
           &windows_->units(), &windows_->sampleRate(), &windows_->comms(), &windows_->alarms(),
           &windows_->logViewer(), &windows_->workshopReport()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));  // keys go to the active window
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  QTest::keyClick(&Main(), Qt::Key_Escape);
  EXPECT_TRUE(Main().isVisible());
}

}  // namespace
}  // namespace rizazovoz

#include "option_dialogs_test.moc"
