// Every window but the dashboard and the logger on small screens: those with a fixed layout
// keep it where the screen has room and scroll where it has not; the others are small enough
// for a netbook's screen, 1024 by 600 less a panel, as they are.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "fit_to_screen.h"
#include "gui_test_support.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

constexpr QMargins kFrame{4, 28, 4, 4};
const QRect kLaptop(0, 0, 1366, 768);
const QRect kNetbook(0, 30, 1024, 570);  // a panel of 30 rows at the top
const QRect kSmallNetbook(0, 0, 800, 480);

class SmallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::TestApplication();
    windows_ =
        std::make_unique<ProgramWindows>(sim_, ProgramWindowsSetup{settings_.path(), {}, {}});
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  }

  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(SmallScreen, FixedLayoutsScrollWhereTheScreenIsTooSmallOnly) {
  for (QMainWindow* window :
       std::initializer_list<QMainWindow*>{&windows_->actuators(), &windows_->dataViewer()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    const QSize content = area->widget()->size();

    for (const QRect& room : {kLaptop, kNetbook}) {
      FitWithin(*window, room, kFrame);
      window->show();
      // The status bar may make the window a little wider than the content.
      ASSERT_TRUE(guitest::WaitFor([&] {
        return area->viewport()->height() == content.height() &&
               area->viewport()->width() >= content.width();
      }));
      EXPECT_FALSE(area->verticalScrollBar()->isVisible());
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
      EXPECT_EQ(window->maximumSize(), window->size()) << "no larger than its content";
      window->hide();
    }

    FitWithin(*window, kSmallNetbook, kFrame);
    window->show();
    EXPECT_EQ(window->height() + kFrame.top() + kFrame.bottom(), kSmallNetbook.height());
    EXPECT_LE(window->width() + kFrame.left() + kFrame.right(), kSmallNetbook.width());
    // All of it can be scrolled to.
    ASSERT_TRUE(guitest::WaitFor([&] { return area->verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(area->verticalScrollBar()->maximum(), content.height() - area->viewport()->height());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(),
              std::max(0, content.width() - area->viewport()->width()));
    window->hide();
  }
}

TEST_F(SmallScreen, TheOtherWindowsFitAsTheyAre) {
  const QSize room = kNetbook.size().shrunkBy(kFrame);
  windows_->dataLogger().SetPathClick();  // the folder chooser
  const std::initializer_list<QWidget*> others = {
      &windows_->units(),       &windows_->faultCodes(), &windows_->sampleRate(),
      &windows_->statusFlags(), &windows_->help(),       &windows_->ecuId(),
      &windows_->comms(),       &windows_->diagnosis(),  &windows_->dataLogger().folderChooser()};
  for (QWidget* window : others) {
    window->show();
    EXPECT_LE(window->width(), room.width()) << window->objectName().toStdString();
    EXPECT_LE(window->height(), room.height()) << window->objectName().toStdString();
  }
}

}  // namespace
}  // namespace rizazovoz
