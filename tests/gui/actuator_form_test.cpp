// The actuator tests window on the simulated ECU, driven by its controls' names.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "gui_test_support.h"
#include "program_windows.h"
#include "protocol/ecu_frame.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

// Builds the exact bytes an actuator command should put on the line, for comparison with what the
// recording devices saw.
std::vector<std::uint8_t> Command(ActuatorMode mode, int value) {
  const EcuFrame frame = BuildActuatorCommand(mode, value);
  return {frame.bytes().begin(), frame.bytes().end()};
}

// SetUp builds the program's windows on the simulated "1103" interface and a temporary settings
// file, shows the dashboard and opens the actuator window, which is the one under test.
class ActuatorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::TestApplication();
    windows_ =
        std::make_unique<ProgramWindows>(devices_, ProgramWindowsSetup{settings_.path(), {}, {}});
    Main().show();
    Form().Present();
  }

  TDashBoardForm& Main() { return windows_->dashboard(); }
  TActuatorForm& Form() { return windows_->actuators(); }
  // A missing child is reported by its name through a non-fatal expectation, and nullptr is
  // returned.
  template <typename T>
  T* Find(const char* name) {
    T* found = Form().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Connects as the user would, through the dashboard's menu handler, then waits in real time for
  // the session to report the connection.
  void Connect() {
    Main().Connect1Click();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return Main().session().connectionState() == "Connected to ECU"; }));
  }
  // Enters the text and clicks Set, so the form's own parsing and checks decide what gets sent.
  void Set(const QString& entry) {
    Find<QLineEdit>("Command_EB")->setText(entry);
    Find<QPushButton>("SetBtn")->click();
  }
  // True once the recorded writes contain this exact command frame, within the wait's real-time
  // bound.
  bool Sent(ActuatorMode mode, int value) {
    return guitest::WaitFor([&] { return devices_.WroteFrame(Command(mode, value)); });
  }
  int EngineSpeed() { return Main().session().values().engineSpeed; }

  // Members are built in declaration order: devices_ takes sim_, and the windows take devices_.
  // Destruction runs in reverse, so windows_ goes first while the devices it uses still exist.
  SimulatedDeviceLibrary sim_{"1103"};
  guitest::RecordingDevices devices_{sim_};
  guitest::TempSettingsFile settings_;
  std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(ActuatorWindow, LaidOutWithItsTestsOfferedOnlyByTheEcu) {
  EXPECT_EQ(Form().windowTitle(), "RizazOvoz Actuator Controls");
  // Nothing to send before a test is chosen, and the window says what to do.
  EXPECT_EQ(Find<QLabel>("Control_Title")->text(), "Choose a test in View");
  EXPECT_EQ(Find<QGroupBox>("Control_GB")->title(), "No test chosen");
  EXPECT_FALSE(Find<QPushButton>("SetBtn")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("Command_EB")->isEnabled());
  const char* items[] = {"RPMControl1",      "FixAdvance1",     "IACCalibration1",
                         "EGRSolControl1",   "EGRStepControl1", "RadFanControl1",
                         "CanPurgeControl1", "FuelPumpControl1"};
  for (const char* item : items) EXPECT_FALSE(Find<QAction>(item)->isEnabled()) << item;

  Form().EnableTests(15);
  // After EnableTests(15) the first four items are enabled, and the later EnableTests(1) leaves
  // all of them enabled.
  Form().EnableTests(1);  // a later ECU with fewer tests withdraws none
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Find<QAction>(items[i])->isEnabled(), i < 4) << items[i];

  // EGR stepper control is not among the four enabled, so it is enabled by hand to reach its
  // layout.
  Find<QAction>("EGRStepControl1")->setEnabled(true);
  Find<QAction>("EGRStepControl1")->trigger();
  EXPECT_EQ(Find<QLabel>("Control_Title")->text(), "EGR Stepper Control");
  EXPECT_EQ(Find<QGroupBox>("Control_GB")->title(), "EGR Position (%)");
  EXPECT_EQ(Find<QLineEdit>("Command_EB")->text(), "0");
  EXPECT_TRUE(Find<QPushButton>("SetBtn")->isEnabled());
  EXPECT_EQ(Find<QGroupBox>("Monitor1")->title(), "EGR");
  EXPECT_EQ(Find<QGroupBox>("Monitor4")->title(), "VSS");
}

// A test with nothing of its own to show must not leave the last test's number under "---".
TEST_F(ActuatorWindow, TheFirstMonitorEmptiesForATestWithoutOne) {
  QLabel* first = Find<QLabel>("Monitor1Label");
  Find<QAction>("RPMControl1")->setEnabled(true);
  Find<QAction>("RPMControl1")->trigger();
  // The first monitor has to show a number under RPM control before the switch, or the empty check
  // below would prove nothing.
  ASSERT_TRUE(guitest::WaitFor([&] { return !first->text().isEmpty(); }));
  Find<QAction>("RadFanControl1")->setEnabled(true);
  Find<QAction>("RadFanControl1")->trigger();
  EXPECT_TRUE(guitest::WaitFor([&] { return first->text().isEmpty(); }));
  EXPECT_EQ(Find<QGroupBox>("Monitor1")->title(), "---");
}

TEST_F(ActuatorWindow, RpmControlHoldsTheEngineAndCancelLetsItFallBack) {
  Connect();
  // This action is enabled by connecting to the 1103 ECU, not by setEnabled.
  ASSERT_TRUE(Find<QAction>("RPMControl1")->isEnabled());  // 1103 offers it
  Find<QAction>("RPMControl1")->trigger();
  QLabel* activity = Find<QLabel>("Activity_Label");
  // The activity line stays hidden until the ECU acknowledges the test.
  EXPECT_FALSE(activity->isVisible());
  Set("1200");
  // 1200 rpm goes out as 153 (153 x 7.843 ≈ 1200, the rpm step used in the end-to-end test).
  EXPECT_TRUE(Sent(ActuatorMode::RpmControl, 153));
  // The ECU holds the test from its acknowledgement until Cancel is acknowledged.
  EXPECT_TRUE(
      guitest::WaitFor([&] { return activity->text() == "RPM Control running: Cancel ends it"; }));
  EXPECT_TRUE(activity->isVisible());
  EXPECT_TRUE(guitest::WaitFor([&] { return std::abs(EngineSpeed() - 1200) < 60; }));
  EXPECT_TRUE(guitest::WaitFor(
      [&] { return Find<QLabel>("Monitor2Label")->text() == QString::number(EngineSpeed()); }));
  Find<QPushButton>("CancelBtn")->click();
  // This text is set at once by the click, before any acknowledgement, so it is checked without a
  // wait.
  EXPECT_EQ(activity->text(), "Ending RPM Control: waiting for the ECU");
  EXPECT_TRUE(Sent(ActuatorMode::Cancel, 0));
  EXPECT_TRUE(guitest::WaitFor([&] { return !activity->isVisible(); }));
  // Back to the ECU's own (fast, while cold) idle, some way below the held 1200.
  EXPECT_TRUE(guitest::WaitFor(
      [&] { return Main().session().values().targetIdle < 1150 && EngineSpeed() < 1150; }));
}

// Watched from Set until a few seconds after Cancel, the test is judged: the verdict stays
// under the monitors and is kept, with its readings, for the report.
TEST_F(ActuatorWindow, ATestEndedIsJudgedFromTheEcusValues) {
  Connect();
  QLabel* verdict = Find<QLabel>("Verdict_Label");
  Find<QAction>("FixAdvance1")->trigger();
  Set("---");
  EXPECT_TRUE(Sent(ActuatorMode::FixAdvance, 16));
  EXPECT_TRUE(verdict->text().startsWith("Watching the engine"));
  ASSERT_TRUE(guitest::WaitFor([&] { return Main().session().values().ignAdvance == 16; }));
  // The engine is watched for 2.5 real seconds under the fixed advance before Cancel.
  QTest::qWait(2500);
  Find<QPushButton>("CancelBtn")->click();
  EXPECT_EQ(verdict->text(), "Watching the engine after Cancel...");
  // The verdict is only given a few seconds after Cancel, so this waits rather than checking at
  // once.
  ASSERT_TRUE(guitest::WaitFor([&] { return !Form().judgedTests().empty(); }));
  EXPECT_TRUE(verdict->text().startsWith(
      QString::fromUtf8("Fix Advance: responded, ignition advance read at 16°")))
      << verdict->text().toStdString();
  const JudgedTest& judged = Form().judgedTests().front();
  EXPECT_EQ(judged.recording.test, 2);
  ASSERT_TRUE(judged.recording.cancelSeconds);
  // The last sample is more than 3 seconds after Cancel, matching the watch that follows Cancel.
  EXPECT_GT(judged.recording.samples.back().seconds, *judged.recording.cancelSeconds + 3);
}

// Hidden, the window's 10 ms refresh sleeps, but it still follows what the ECU holds: opened
// again, it shows the acknowledged test as running.
TEST_F(ActuatorWindow, HiddenItWakesNobodyAndStillKnowsWhatTheEcuHolds) {
  Connect();
  Find<QAction>("RPMControl1")->trigger();
  Set("1200");
  Form().hide();
  // Hiding the window stops its refresh timer at once.
  EXPECT_FALSE(Form().findChild<QTimer*>("Timer1")->isActive());
  EXPECT_TRUE(Sent(ActuatorMode::RpmControl, 153));
  ASSERT_TRUE(guitest::WaitFor([&] { return !Main().session().poller().actuatorWanted(); }));
  // Real time for the acknowledgement to arrive while the window is still hidden.
  QTest::qWait(100);  // acknowledged while hidden
  Form().Present();
  EXPECT_EQ(Find<QLabel>("Activity_Label")->text(), "RPM Control running: Cancel ends it");
  EXPECT_EQ(Find<QLabel>("Monitor2Label")->text(), QString::number(EngineSpeed()));
  // Presenting the window starts the timer again.
  EXPECT_TRUE(Form().findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(ActuatorWindow, EntriesThatCannotBeSentAreRefusedWithAMessage) {
  Connect();
  Find<QAction>("RPMControl1")->trigger();
  // Message boxes are answered with Ok so their modal loops do not block the test.
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  for (const auto& [entry, message] :
       {std::pair{"abc", "'abc' is not a valid integer value"},
        std::pair{"3000", "The target idle must be from 0 to 2000 rpm, not 3000"}}) {
    Set(QString::fromLatin1(entry));
    ASSERT_FALSE(answerer.boxes().empty());
    EXPECT_EQ(answerer.boxes().back().text, message);
  }
  EXPECT_FALSE(Main().session().poller().actuatorWanted());
  // Neither refused entry reached the poller or changed the panel's last value.
  EXPECT_EQ(Form().panel().lastValue(), 0);
}

TEST_F(ActuatorWindow, WithoutAConnectedEcuNothingIsSentAndTheWindowSaysSo) {
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  QWidget* over = nullptr;
  // Notes which window the modal box was shown over when it appears.
  answerer.onSeen = [&] { over = QApplication::activeModalWidget()->parentWidget(); };
  // No ECU is connected, so the action is enabled by hand to reach Set.
  Find<QAction>("FixAdvance1")->setEnabled(true);
  Find<QAction>("FixAdvance1")->trigger();
  Find<QPushButton>("SetBtn")->click();
  EXPECT_TRUE(guitest::WaitFor([&] { return answerer.Saw("Not connected to an ECU"); }));
  EXPECT_EQ(over, &Form());  // where the user clicked, not over the dashboard
  EXPECT_FALSE(Find<QLabel>("Activity_Label")->isVisible());
  Connect();
  const std::size_t before = devices_.Written().size();
  // Waiting for more than 20 writes after connecting gives the refused click time to surface. The
  // check that follows then shows it was never sent later.
  ASSERT_TRUE(guitest::WaitFor([&] { return devices_.Written().size() > before + 20; }));
  EXPECT_FALSE(devices_.WroteFrame(Command(ActuatorMode::FixAdvance, 16)));
}

}  // namespace
}  // namespace rizazovoz
