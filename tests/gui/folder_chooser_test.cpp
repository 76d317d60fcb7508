// The logger's folder chooser: it opens at the folder the logger writes to, shows the whole
// path of the folder chosen, and hands it over with OK only.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "gui_test_support.h"
#include "program_windows.h"
#include "sim/simulated_device_library.h"

namespace rizazovoz {
namespace {

class FolderChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    guitest::TestApplication();
    windows_ =
        std::make_unique<ProgramWindows>(sim_, ProgramWindowsSetup{settings_.path(), {}, {}});
    const std::filesystem::path root = settings_.path().parent_path().parent_path();
    inForce_ = QString::fromStdString((root / "logs").string());
    other_ = QString::fromStdString((root / "logs" / "today").string());
    std::filesystem::create_directories(other_.toStdString());
    windows_->dataLogger().SetLogPath(inForce_);
    windows_->dataLogger().SetPathClick();
  }
  void TearDown() override { Dialog().hide(); }

  TSelDirForm& Dialog() { return windows_->dataLogger().folderChooser(); }
  template <typename T>
  T* Find(const char* name) {
    T* found = Dialog().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // What a click on the folder in the tree does.
  void Pick(const QString& folder) {
    auto* tree = Find<QTreeView>("DirectoryListBox1");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(folder));
  }
  QString LogPath() { return QString::fromStdString(windows_->dataLogger().logger().LogPath()); }

  SimulatedDeviceLibrary sim_{"1103"};
  guitest::TempSettingsFile settings_;
  std::unique_ptr<ProgramWindows> windows_;
  QString inForce_;
  QString other_;
};

TEST_F(FolderChooser, OpensAtTheFolderInForceAndShowsThePathChosen) {
  EXPECT_TRUE(Dialog().isVisible());
  EXPECT_EQ(Dialog().CurrentFolder(), inForce_);
  EXPECT_EQ(Find<QLineEdit>("ChosenPath")->text(), inForce_);
  Pick(other_);
  EXPECT_EQ(Find<QLineEdit>("ChosenPath")->text(), other_);
}

TEST_F(FolderChooser, OkHandsTheFolderOverAndCancelChangesNothing) {
  Pick(other_);
  Find<QPushButton>("CancelBtn")->click();
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_EQ(LogPath(), inForce_);

  windows_->dataLogger().SetPathClick();  // opens at the folder in force again, not at the pick
  EXPECT_EQ(Dialog().CurrentFolder(), inForce_);
  Pick(other_);
  Find<QPushButton>("SelDirBtn")->click();
  EXPECT_FALSE(Dialog().isVisible());
  EXPECT_EQ(LogPath(), other_);
}

}  // namespace
}  // namespace rizazovoz
