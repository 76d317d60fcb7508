// Comms > Diagnose Connection, as a user works it: the report ticks off on the simulated
// interface, the dashboard lends it its link and gets it back, a connected ECU is left alone.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui_test_support.h"
#include "panel_status_bar.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

// The setup sets simulate on, so the diagnosis report names the simulated interface.
class DiagnosisWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::TestApplication();
    setup_.settingsPath = settings_.path();
    setup_.startup.simulate = true;
    windows_ = std::make_unique<ProgramWindows>(sim_, setup_);
    Main().show();
  }
  void TearDown() override {
    // Exit is triggered before the windows are destroyed, so each test ends through the same path
    // a user's Exit takes.
    Main().menuActions().exit->trigger();
    windows_.reset();
  }
  TDashBoardForm& Main() { return windows_->dashboard(); }
  TDiagnosisForm& Form() { return windows_->diagnosis(); }
  // These read the dashboard's status bar, where panel 1 is the connection state.
  QString Panel(int i) { return Main().findChild<PanelStatusBar*>("DashBoardSB")->panelText(i); }
  QString State() { return Form().findChild<QLabel*>("StateLabel")->text(); }
  QString Report() { return Form().findChild<QPlainTextEdit*>("ReportMemo")->toPlainText(); }

  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  ProgramWindowsSetup setup_;
  std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(DiagnosisWindow, TicksOffEveryCheckAndCopiesTheReport) {
  ASSERT_TRUE(Main().menuActions().diagnose->isEnabled());
  Main().menuActions().diagnose->trigger();
  EXPECT_TRUE(Form().isVisible());
  // Streaming the state shows, on a timeout, which check the run stopped at.
  ASSERT_TRUE(guitest::WaitFor([&] { return State().startsWith("Done"); }))
      << State().toStdString();
  EXPECT_EQ(State(), "Done: nothing wrong found.");
  const QString report = Report();
  EXPECT_TRUE(report.contains("Interface: the simulated interface, at 15625 baud"));
  EXPECT_TRUE(report.contains("[ ok ] 5. Echo"));
  EXPECT_TRUE(report.contains("[ ok ] 7. ECU identity: ECU 1103, fully described (class 1)"))
      << report.toStdString();

  // The copy button puts exactly the report's text on the clipboard.
  Form().findChild<QPushButton*>("CopyReportBtn")->click();
  EXPECT_EQ(QApplication::clipboard()->text(), report);
}

TEST_F(DiagnosisWindow, ATryingConnectionLendsItsLinkAndConnectsAfterwards) {
  // A silent ECU keeps the Connect retrying with the link held open, which is the case being
  // tested.
  sim_.SetSilent(true);  // the ECU does not answer: the dashboard keeps trying
  Main().Connect1Click();
  ASSERT_TRUE(guitest::WaitFor([&] { return sim_.isOpen(); }));
  ASSERT_EQ(Panel(1), "Trying to Connect");

  Main().menuActions().diagnose->trigger();
  bool linkClosedDuringRun = false;
  // The check sits inside the wait predicate because the link is closed only while the diagnosis
  // runs, so a check after the run would miss it.
  ASSERT_TRUE(guitest::WaitFor([&] {
    if (Form().running() && !sim_.isOpen()) linkClosedDuringRun = true;
    return State().startsWith("Done");
  }));
  EXPECT_TRUE(linkClosedDuringRun);

  // Once the ECU answers again, the Connect that was interrupted finishes by itself.
  sim_.SetSilent(false);
  EXPECT_TRUE(guitest::WaitFor([&] { return Panel(1) == "Connected to ECU"; }))
      << "the connect goes on once the diagnosis gives the link back";
}

TEST_F(DiagnosisWindow, AConnectedEcuIsLeftAlone) {
  Main().Connect1Click();
  ASSERT_TRUE(guitest::WaitFor([&] { return Panel(1) == "Connected to ECU"; }));
  Main().menuActions().diagnose->trigger();
  // Against a connected ECU, the diagnosis reports at once without running, and the link stays
  // open.
  EXPECT_FALSE(Form().running());
  EXPECT_TRUE(State().startsWith("Connected to ECU 1103: the connection works"));
  EXPECT_TRUE(sim_.isOpen());
  // This waits 200 ms to show that opening the diagnosis later does not disturb the connection.
  QTest::qWait(200);
  EXPECT_EQ(Panel(1), "Connected to ECU");
}

// A Connect that gets nowhere says, in the status bar, what to do; a click runs the diagnosis.
TEST_F(DiagnosisWindow, ASilentEcuEarnsAHintThatOpensTheDiagnosis) {
  sim_.SetSilent(true);
  Main().Connect1Click();
  auto* hint = Main().findChild<QLabel*>("ConnectHint");
  ASSERT_NE(hint, nullptr);
  // Forty direct calls to the dashboard's timer slot stand for two seconds of ticks, too early for
  // the hint.
  for (int i = 0; i < 40; ++i) Main().Timer1Timer();
  EXPECT_FALSE(hint->isVisible());  // two seconds: the ECU may still answer
  // The hint is then waited for in real time, for up to 15 seconds.
  ASSERT_TRUE(guitest::WaitFor([&] { return hint->isVisible(); }, std::chrono::seconds(15)));
  EXPECT_EQ(hint->text(), "Diagnose ECU...");
  EXPECT_TRUE(hint->toolTip().contains("ignition"));
  QTest::mouseClick(hint, Qt::LeftButton);
  EXPECT_TRUE(Form().isVisible());
}

// Comms > Disconnect closes the link; nothing is polled until Connect.
TEST_F(DiagnosisWindow, DisconnectClosesTheLinkUntilConnect) {
  Main().Connect1Click();
  ASSERT_TRUE(guitest::WaitFor([&] { return Panel(1) == "Connected to ECU"; }));
  Main().menuActions().disconnect->trigger();
  EXPECT_EQ(Panel(1), "Not Connected");
  // The link closes after the status panel changes, so this waits for it.
  ASSERT_TRUE(guitest::WaitFor([&] { return !sim_.isOpen(); }));
  // A further 300 ms shows that nothing reopens the link before Connect.
  QTest::qWait(300);
  EXPECT_FALSE(sim_.isOpen());
  Main().menuActions().connect->trigger();
  EXPECT_TRUE(guitest::WaitFor([&] { return Panel(1) == "Connected to ECU"; }));
}

}  // namespace
}  // namespace rizazovoz
