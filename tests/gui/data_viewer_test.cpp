// The data viewer over the simulated ECU, found and driven by its controls' names.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QMenuBar>
#include <QPushButton>

#include "gui_test_support.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"
#include "text/decimal_separator.h"
#include "text/number_format.h"

namespace rizazovoz {
namespace {

class DataViewer : public ::testing::TestWithParam<const char*> {
 protected:
  // The identity is the ECU the simulator claims to be: tests on this fixture use the default
  // "1103", and DataViewerUnlisted passes its parameter, "ABCD" or "0000".
  explicit DataViewer(std::string_view identity = "1103") : sim_(identity) {}

  void SetUp() override {
    // The test application is set up before any window is built, because Qt widgets need an
    // application object to exist.
    guitest::TestApplication();
    windows_ =
        std::make_unique<ProgramWindows>(sim_, ProgramWindowsSetup{settings_.path(), {}, {}});
    // Only the dashboard is shown, so the viewer starts hidden, as the layout test checks first.
    windows_->dashboard().show();
  }

  TDataViewerForm& Viewer() { return windows_->dataViewer(); }
  TDashBoardForm& Main() { return windows_->dashboard(); }
  // findChild gives nullptr when no group box is named Frame<k>, which the layout test asserts
  // against for each k from 0 to 24.
  QGroupBox* Frame(int k) {
    return Viewer().findChild<QGroupBox*>(QStringLiteral("Frame%1").arg(k));
  }
  // This reads what the label shows now, and that changes only when the viewer refreshes, not when
  // the live values change.
  QString Value(int k) {
    return Viewer().findChild<QLabel*>(QStringLiteral("Value%1").arg(k))->text();
  }
  QPushButton* Button(const char* name) { return Viewer().findChild<QPushButton*>(name); }
  // The panels are read by index: 0 is the port, 1 the connection state, 2 the sample rate and 3
  // the bad data count.
  QString Panel(int i) { return Viewer().findChild<PanelStatusBar*>("DataViewerSB")->panelText(i); }
  const LiveValues& Values() { return Main().session().values(); }
  void Connect() {
    Main().Connect1Click();
    // Connect is asynchronous, so this waits on the session's state rather than the status bar.
    ASSERT_TRUE(
        guitest::WaitFor([&] { return Main().session().connectionState() == "Connected to ECU"; }));
  }

  SimulatedDeviceLibrary sim_;
  guitest::TempSettingsFile settings_;
  std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(DataViewer, LaidOutAsTwentyFiveCaptionedReadoutsWithButtonsMenuAndStatusBar) {
  EXPECT_FALSE(Viewer().isVisible());  // created hidden
  Main().menuActions().dataViewer->trigger();
  EXPECT_TRUE(Viewer().isVisible());
  EXPECT_EQ(Viewer().windowTitle(), "RizazOvoz DataViewer");
  for (int k = 0; k < 25; ++k) {
    SCOPED_TRACE(k);
    QGroupBox* frame = Frame(k);
    ASSERT_NE(frame, nullptr);
    // Frames run five to a row, 144 pixels apart across and 80 down; for k = 7 that is column 2
    // and row 1, giving x = 32 + 288 = 320 and y = 16 + 80 = 96.
    EXPECT_EQ(frame->geometry(), QRect(32 + 144 * (k % 5), 16 + 80 * (k / 5), 129, 73));
    // Before any ECU is known, each caption is just its frame index.
    EXPECT_EQ(frame->title(), QString::number(k));
  }
  // A button's text names the state it switches to, not the current one, so raw mode is offered
  // while formatted data shows.
  EXPECT_EQ(Button("ModeBtn")->text(), "Raw Data");
  EXPECT_EQ(Button("ModeBtn")->geometry(), QRect(272, 424, 75, 25));
  EXPECT_EQ(Button("PageBtn")->text(), "Page2");
  EXPECT_EQ(Button("PageBtn")->geometry(), QRect(416, 424, 75, 25));
  for (const auto& [i, text] : {std::pair{0, "COM1"}, std::pair{1, "Not Connected"},
                                std::pair{2, "Sample Rate"}, std::pair{3, "Bad Data Count 0"}}) {
    EXPECT_EQ(Panel(i), text);
  }
  QStringList items;
  // This takes the items of the menu bar's first menu, in order.
  for (QAction* item : Viewer().menuBar()->actions().front()->menu()->actions()) {
    items << item->text();
  }
  EXPECT_EQ(items, QStringList({"Close", "E&xit"}));
  // Close hides only the viewer, and the dashboard stays up.
  Viewer().findChild<QAction*>("Close1")->trigger();
  EXPECT_FALSE(Viewer().isVisible());
  EXPECT_TRUE(Main().isVisible());
}

TEST_F(DataViewer, ShowsTheLiveValuesFormattedAndRawOnBothPages) {
  Connect();
  EXPECT_EQ(Panel(1), "Connected to ECU");
  EXPECT_EQ(Panel(2), "Sample Rate 100ms");
  EXPECT_EQ(Frame(2)->title(), "VAF (l/m)");  // 1103 measures air flow by vane
  // This waits for a poll to fill the battery voltage, so the formatted text is compared against a
  // real reading and not a zero.
  ASSERT_TRUE(guitest::WaitFor([&] { return Values().batteryVolts > 0; }));
  // The separator comes from the same locale call the viewer uses, so the expected strings match
  // under any locale.
  const char sep = decimalSeparatorFromLocale();
  // Calling the timer slot directly refreshes the labels from Values() now, without waiting for a
  // tick.
  Viewer().Timer1Timer();
  EXPECT_EQ(Value(6).toStdString(), formatFixed(Values().batteryVolts, 4, 2, sep));
  EXPECT_EQ(Value(1).toStdString(), formatFixed(Values().engineSpeed, 5, 0, sep));
  EXPECT_EQ(Value(21), "--");

  Button("ModeBtn")->click();
  EXPECT_EQ(Button("ModeBtn")->text(), "Format Data");
  Viewer().Timer1Timer();
  // In raw mode, captions are slot numbers.
  EXPECT_EQ(Frame(6)->title(), "6");
  EXPECT_EQ(Value(6), QString::number(Values().rawSlotValues[6]));

  Button("PageBtn")->click();
  EXPECT_EQ(Button("PageBtn")->text(), "Page1");
  Viewer().Timer1Timer();
  // On raw page 2, frame k shows slot 25 + k, so frame 24 shows slot 49.
  EXPECT_EQ(Frame(24)->title(), "49");
  EXPECT_EQ(Value(24), QString::number(Values().rawSlotValues[49]));

  // Going back to formatted while on page 2 shows fault flag captions, and frame 4 shows
  // statusFlags[0].
  Button("ModeBtn")->click();  // formatted page 2
  Viewer().Timer1Timer();
  EXPECT_EQ(Frame(0)->title(), "Fault Flags 1");
  EXPECT_EQ(Value(4), QString::number(Values().statusFlags[0]));
}

// Hidden, the viewer refreshes nothing; shown, it shows the values of that moment at once.
TEST_F(DataViewer, RefreshesOnlyWhileShownAndIsCurrentTheMomentItIsShown) {
  Connect();
  ASSERT_TRUE(guitest::WaitFor([&] { return Values().engineSpeed > 0; }));
  auto* timer = Viewer().findChild<QTimer*>("Timer1");
  // The refresh timer runs only while the viewer is shown.
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Value(1), "");  // as laid out: never refreshed while hidden
  // Present refreshes the labels at once and starts the timer, so the value is current without
  // waiting for a tick.
  Viewer().Present();
  const char sep = decimalSeparatorFromLocale();
  EXPECT_EQ(Value(1).toStdString(), formatFixed(Values().engineSpeed, 5, 0, sep));
  EXPECT_TRUE(timer->isActive());
  Viewer().hide();
  EXPECT_FALSE(timer->isActive());
}

TEST_F(DataViewer, PageKeysTurnThePageAndCtrlMSwitchesTheMode) {
  Viewer().Present();
  // Typed with a button in focus, the keys pass it on to the window.
  QTest::keyClick(Button("PageBtn"), Qt::Key_PageDown);
  EXPECT_EQ(Button("PageBtn")->text(), "Page1");
  QTest::keyClick(Button("ModeBtn"), Qt::Key_PageUp);
  EXPECT_EQ(Button("PageBtn")->text(), "Page2");
  QTest::keyClick(Button("PageBtn"), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(Button("ModeBtn")->text(), "Format Data");
  // The buttons keep tab focus, so the keys are typed while a button has focus.
  EXPECT_EQ(Button("ModeBtn")->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
  EXPECT_EQ(Button("PageBtn")->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

// An ECU the tables do not describe: the viewer, in raw mode, takes the dashboard's place.
class DataViewerUnlisted : public DataViewer {
 protected:
  DataViewerUnlisted() : DataViewer(GetParam()) {}
};

TEST_P(DataViewerUnlisted, TakesTheDashboardsPlaceAndClosingItBringsTheDashboardBack) {
  // The answerer clicks Ok on message boxes, so the notice about unformatted data does not leave
  // the test blocked.
  guitest::BoxAnswerer answerer(QMessageBox::Ok);
  Main().Connect1Click();
  // For an identity the tables lack, a Connect shows the viewer in place of the dashboard.
  ASSERT_TRUE(guitest::WaitFor([&] { return Viewer().isVisible(); }));
  EXPECT_FALSE(Main().isVisible());
  EXPECT_FALSE(Viewer().model().formatted());
  EXPECT_EQ(Button("ModeBtn")->text(), "Format Data");
  EXPECT_EQ(Frame(3)->title(), "3");
  EXPECT_TRUE(guitest::WaitFor([&] {
    return answerer.Saw(QStringLiteral("Formatted data not available for ECU ID %1. Please "
                                       "contact Ostrand Ltd")
                            .arg(GetParam()));
  }));
  // "0000" has nothing formatted: the mode button stays off until a page click.
  EXPECT_EQ(Button("ModeBtn")->isEnabled(), std::string_view(GetParam()) != "0000");
  // Polling goes on, and the bytes read show raw.
  const std::uint32_t ticks = Main().session().poller().tickCount();
  // Waiting for more than eight further poll ticks shows polling carries on, and then no receive
  // error may have been counted.
  ASSERT_TRUE(guitest::WaitFor([&] { return Main().session().poller().tickCount() > ticks + 8; }));
  EXPECT_EQ(Main().session().poller().rxErrorCount(), 0);
  Viewer().Timer1Timer();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Value(k), QString::number(Values().rawSlotValues[k]));

  Viewer().close();
  EXPECT_FALSE(Viewer().isVisible());
  EXPECT_TRUE(Main().isVisible());
}

// Both identities are missing from the tables, and "0000" is also the one whose mode button starts
// disabled.
INSTANTIATE_TEST_SUITE_P(Identities, DataViewerUnlisted, ::testing::Values("ABCD", "0000"));

}  // namespace
}  // namespace rizazovoz
