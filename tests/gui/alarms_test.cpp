// Alarms as a user sets them in the dialog, keeps them in the settings file and sees them on
// the dashboard.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <fstream>
#include <sstream>

#include "gui_test_support.h"
#include "kelvo_gauge.h"
#include "panel_status_bar.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"
#include "watch/alarm_settings.h"

namespace rizazovoz {
namespace {

// Each test gets a ProgramWindows over a simulated device library that answers as identity "1103",
// with its own temporary settings file. Because Exit destroys the windows and a later Start builds
// new ones over the same file, one test can save alarms and then read them back.
class Alarms : public ::testing::Test {
 protected:
  void SetUp() override { guitest::TestApplication(); }

  // The settings text is written only when it is not empty, so a bare Start() rereads what an
  // earlier run saved instead of replacing it. Binary mode keeps the "\r\n" line ends exactly as
  // given, so the saved file can be compared byte for byte.
  void Start(const std::string& settingsText = {}) {
    if (!settingsText.empty()) {
      std::filesystem::create_directories(settings_.path().parent_path());
      std::ofstream(settings_.path(), std::ios::binary) << settingsText;
    }
    setup_.settingsPath = settings_.path();
    windows_ = std::make_unique<ProgramWindows>(sim_, setup_);
    Main().show();
  }
  // The program's own exit action runs before the windows are destroyed, so its shutdown path
  // writes the settings file that SettingsText then reads.
  void Exit() {
    Main().menuActions().exit->trigger();
    windows_.reset();
  }
  std::string SettingsText() {
    std::ifstream in(settings_.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TDashBoardForm& Main() { return windows_->dashboard(); }
  TAlarmsForm& Dialog() { return windows_->alarms(); }
  QTableWidget& Table() { return *Dialog().findChild<QTableWidget*>("AlarmTable"); }
  // The cast is unchecked, so the caller must name the right widget type. Columns 0 and 1 hold
  // combo boxes and columns 2 and 3 hold line edits, as FillRow uses them.
  template <typename T>
  T* Cell(int row, int column) {
    return static_cast<T*>(Table().cellWidget(row, column));
  }
  // `when` is an index into the comparison combo. Index 1 saves as "<", as Alarm3 in the first
  // test shows. An empty band adds no "~" part.
  void FillRow(int row, const char* channel, int when, const char* limit, const char* band) {
    Cell<QComboBox>(row, 0)->setCurrentText(channel);
    Cell<QComboBox>(row, 1)->setCurrentIndex(when);
    Cell<QLineEdit>(row, 2)->setText(limit);
    Cell<QLineEdit>(row, 3)->setText(band);
  }
  void ClickOK() { Dialog().findChild<QPushButton*>("OKBtn")->click(); }
  QLabel* AlarmStatus() { return Main().findChild<QLabel*>("AlarmStatus"); }
  void ConnectToEcu() {
    Main().Connect1Click();
    ASSERT_TRUE(guitest::WaitFor([&] { return Main().session().connected(); }));
  }

  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  ProgramWindowsSetup setup_;
  std::unique_ptr<ProgramWindows> windows_;
};

// Alarm1 reads as CTS above 105 with a band of 3, so the table has one row. Alarm2 cannot be read,
// so it is only named in the UnreadableAlarms label.
TEST_F(Alarms, SetInTheDialogKeptInTheFileAndUnreadableLinesLeftAlone) {
  Start("[Alarms]\r\nAlarm1=CTS>105~3\r\nAlarm2=coolant too hot\r\n");
  Main().menuActions().alarms->trigger();
  ASSERT_TRUE(Dialog().isVisible());
  ASSERT_EQ(Table().rowCount(), 1);
  EXPECT_EQ(Cell<QComboBox>(0, 0)->currentText(), "CTS");
  EXPECT_EQ(Cell<QComboBox>(0, 1)->currentText(), "above");
  EXPECT_EQ(Cell<QLineEdit>(0, 2)->text(), "105");
  EXPECT_EQ(Cell<QLineEdit>(0, 3)->text(), "3");
  auto* unreadable = Dialog().findChild<QLabel*>("UnreadableAlarms");
  EXPECT_TRUE(unreadable->text().contains("Alarm2")) << unreadable->text().toStdString();

  // Rows are added once through the button and once through AddRow directly, and both must give a
  // row that is saved.
  Dialog().findChild<QPushButton*>("AddAlarmBtn")->click();
  FillRow(1, "Batt Volts*10", 1, "120", "");
  Dialog().AddRow();
  // Choosing the fault entry disables the limit field, and that row is saved as plain "fault".
  Cell<QComboBox>(2, 0)->setCurrentText("(any current fault)");
  EXPECT_FALSE(Cell<QLineEdit>(2, 2)->isEnabled());
  ClickOK();
  EXPECT_FALSE(Dialog().isVisible());
  Exit();
  // Alarm2 keeps its key and its text, and the new rows are numbered after it as 3 and 4. When the
  // file is read back, three alarms are in force because Alarm2 still cannot be read.
  EXPECT_NE(SettingsText().find("[Alarms]\r\nAlarm1=CTS>105~3\r\nAlarm2=coolant too hot\r\n"
                                "Alarm3=Batt Volts*10<120\r\nAlarm4=fault\r\n"),
            std::string::npos)
      << SettingsText();

  Start();  // read back as they were set
  EXPECT_EQ(Main().alarms().Alarms().size(), 3u);
}

// The row number in the message counts from 1. Because the input is refused, the dialog stays open
// and the alarm in force keeps its limit of 6500.
TEST_F(Alarms, ARowThatIsNoAlarmIsRefusedWithTheReasonAndNothingChanges) {
  Start("[Alarms]\r\nAlarm1=RPM>6500\r\n");
  Dialog().Present();
  FillRow(0, "RPM", 0, "lots", "");
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  ClickOK();
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_TRUE(answerer.boxes()[0].text.startsWith("Alarm 1: "));
  EXPECT_TRUE(answerer.boxes()[0].text.contains("the limit must be a number"));
  EXPECT_TRUE(Dialog().isVisible());
  ASSERT_EQ(Main().alarms().Alarms().size(), 1u);
  EXPECT_EQ(Main().alarms().Alarms()[0].limit, 6500);
}

TEST_F(Alarms, ARaisedAlarmFramesItsDialRingsAndSaysSinceWhenUntilItIsOver) {
  Start();
  ConnectToEcu();
  QSignalSpy raised(&Main().alarms(), &AlarmPresenter::raised);
  // RPM>300 is met at idle, so the rev counter's frame, the status label and the banner all show
  // it. The raised signal fires once, with text that gives the current value.
  Main().SetAlarms({*ParseCondition("RPM>300").condition});  // the engine idles near 800
  auto* revCounter = Main().controls().revCounter;
  ASSERT_TRUE(guitest::WaitFor([&] { return revCounter->alarm(); }));
  EXPECT_TRUE(AlarmStatus()->isVisible());
  auto* banner = Main().findChild<QLabel*>("AlarmBanner");
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->text(), AlarmStatus()->text());
  EXPECT_TRUE(AlarmStatus()->text().startsWith("Alarm: RPM>300 since "))
      << AlarmStatus()->text().toStdString();
  EXPECT_FALSE(Main().controls().ctsGauge->alarm());
  // A read-out keeps its silver face until its own value is in alarm.
  EXPECT_EQ(Main().controls().battVolts->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(Main().controls().battVolts->autoFillBackground());
  ASSERT_EQ(raised.count(), 1);
  EXPECT_TRUE(raised[0][0].toString().startsWith("Alarm: RPM>300 (now "));

  // These checks follow SetAlarms with no wait, so a condition that is no longer met clears the
  // frame, the status label and the banner at once.
  Main().SetAlarms({*ParseCondition("RPM>6000").condition});
  EXPECT_FALSE(revCounter->alarm());
  EXPECT_FALSE(AlarmStatus()->isVisible());
  EXPECT_FALSE(banner->isVisible());
  // Several timer ticks pass here, so a second raise would have been counted.
  QTest::qWait(300);
  EXPECT_EQ(raised.count(), 1);  // nothing raised again
}

}  // namespace
}  // namespace rizazovoz
