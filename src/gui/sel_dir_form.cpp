/*
 * Builds a folder chooser from a volume list, a folder tree backed by QFileSystemModel and a
 * read-only path field. Choose stores the callback, finds the volume that holds the starting
 * folder and selects that folder. Picking a volume, or moving the tree's current item, updates the
 * path field through ShowChosenPath. The callback is called only from OK, and only when a folder
 * is current. Both buttons hide the dialog rather than destroy it, so it can be shown again.
 */
#include "sel_dir_form.h"

#include <QDir>
#include <QPushButton>
#include <QStorageInfo>

namespace rizazovoz {

TSelDirForm::TSelDirForm(QWidget* parent)
    : OptionDialog("SelDirForm", QStringLiteral("Select Directory"), 316, 278, parent) {
  drives_ = new QComboBox(this);
  drives_->setObjectName(QStringLiteral("DriveComboBox1"));
  drives_->setGeometry(8, 8, 300, 26);
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Volumes that are not valid or not ready are skipped.
    if (!volume.isValid() || !volume.isReady()) continue;
    // A volume whose display name is its root path is listed once; others show both, for example
    // "/mnt/data  (Data)".
    const QString name =
        volume.displayName() == volume.rootPath()
            ? volume.rootPath()
            : QStringLiteral("%1  (%2)").arg(volume.rootPath(), volume.displayName());
    // The root path is stored as item data, where Choose and ShowDrive read it back.
    drives_->addItem(name, volume.rootPath());
  }

  // The model reads folders on a thread of its own: the dialog never waits on the disk.
  model_ = new QFileSystemModel(this);
  // Folders only, without the . and .. entries.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  // The model starts from the root of the file system, so folders on any volume can be indexed.
  model_->setRootPath(QDir::rootPath());
  folders_ = new QTreeView(this);
  folders_->setObjectName(QStringLiteral("DirectoryListBox1"));
  folders_->setModel(model_);
  // Only the name column is kept; the size, type and date columns are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) folders_->hideColumn(column);
  folders_->setHeaderHidden(true);
  folders_->setGeometry(8, 40, 300, 162);

  // The whole path of the folder OK would hand over, which the narrow tree cannot show.
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("ChosenPath"));
  path_->setReadOnly(true);
  path_->setGeometry(8, 208, 300, 24);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("SelDirBtn"));
  ok->setGeometry(76, 242, 75, 27);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setGeometry(165, 242, 75, 27);
  connect(ok, &QPushButton::clicked, this, &TSelDirForm::SelDirBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TSelDirForm::CancelBtnClick);
  // activated fires only on the user's choice, not on Choose's setCurrentIndex, so Choose's own
  // selection is not reset to the volume's root.
  connect(drives_, &QComboBox::activated, this, &TSelDirForm::ShowDrive);
  connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TSelDirForm::ShowChosenPath);
  // Folders are listed as the model reads them: the chosen one is brought into view once
  // its parent has been read.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QModelIndex current = folders_->currentIndex();
    // Acts only when the folder just read is the current item's parent. Loads of other folders
    // leave the view where it is.
    if (current.isValid() && model_->filePath(current.parent()) == loaded)
      folders_->scrollTo(current, QAbstractItemView::PositionAtCenter);
  });
}

void TSelDirForm::Choose(const QString& folder, std::function<void(const QString&)> chosen) {
  chosen_ = std::move(chosen);
  // A folder that does not exist falls back to the home folder.
  const QString shown = QDir(folder).exists() ? QDir(folder).absolutePath() : QDir::homePath();
  // The volume that holds it: the one with the longest root path that begins it.
  int volume = -1;
  qsizetype longest = -1;
  for (int i = 0; i < drives_->count(); ++i) {
    const QString root = drives_->itemData(i).toString();
    // A trailing slash is added to the root first, so /mnt does not hold /mnt2. With roots / and
    // /home, the folder /home/user/logs picks /home.
    const bool holds =
        shown == root ||
        shown.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (holds && root.size() > longest) {
      volume = i;
      longest = root.size();
    }
  }
  // When no volume holds the folder, the list stays as it was.
  if (volume >= 0) drives_->setCurrentIndex(volume);
  // Selects the folder and shows its path; the directoryLoaded handler centres it again once its
  // parent has been read.
  ShowFolder(model_->index(shown));
  Present();
}

QString TSelDirForm::CurrentFolder() const {
  const QModelIndex index = folders_->currentIndex();
  // Empty when no item is current, and OK then does nothing.
  return index.isValid() ? model_->filePath(index) : QString();
}

void TSelDirForm::ShowDrive(int index) {
  const QModelIndex root = model_->index(drives_->itemData(index).toString());
  ShowFolder(root);
  // Expanded so that the volume's first level of folders shows.
  folders_->expand(root);
}

void TSelDirForm::ShowFolder(const QModelIndex& index) {
  folders_->setCurrentIndex(index);
  folders_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  ShowChosenPath();
}

void TSelDirForm::ShowChosenPath() {
  // Native separators are used for display only. The callback gets the path as the model gives it.
  const QString folder = QDir::toNativeSeparators(CurrentFolder());
  path_->setText(folder);
  // The cursor goes to the start so that a long path shows its beginning.
  path_->setCursorPosition(0);
  path_->setToolTip(folder);
}

void TSelDirForm::SelDirBtnClick() {
  const QString folder = CurrentFolder();
  if (folder.isEmpty()) return;
  if (chosen_) chosen_(folder);
  hide();
}

void TSelDirForm::CancelBtnClick() { hide(); }

}  // namespace rizazovoz
