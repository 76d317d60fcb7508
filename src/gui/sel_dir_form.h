#pragma once
// The folder chooser the logger opens from "Set Path": the mounted volumes above a folder
// tree, and the full path of the folder chosen in it; OK hands that folder to whoever asked
// and hides the dialog, Cancel hides it and changes nothing. It never changes the program's
// working directory.
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>
#include <functional>

#include "option_dialog.h"

namespace rizazovoz {

class TSelDirForm final : public OptionDialog {
  Q_OBJECT

 public:
  explicit TSelDirForm(QWidget* parent);

  // Shows the dialog at `folder`, the one in force; `chosen` gets the folder confirmed with
  // OK.
  void Choose(const QString& folder, std::function<void(const QString&)> chosen);
  QString CurrentFolder() const;
  void SelDirBtnClick();
  void CancelBtnClick();

 private:
  void ShowDrive(int index);
  void ShowFolder(const QModelIndex& index);
  void ShowChosenPath();

  QComboBox* drives_ = nullptr;
  QTreeView* folders_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QLineEdit* path_ = nullptr;
  std::function<void(const QString&)> chosen_;
};

}  // namespace rizazovoz
