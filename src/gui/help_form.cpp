/*
 * Builds the help dialog from absolutely placed labels and two buttons, and opens the manual
 * through the desktop's URL handler. The manual path is fixed at construction. Without one, the
 * Open button is disabled and OpenManual shows the dialog instead; a failed open shows an error
 * naming the file.
 */
#include "help_form.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include "font_cells.h"
#include "program_images.h"
#include "rizazovoz_version.h"

namespace rizazovoz {
namespace {

// Places a label at x,y in a font sized to the given cell height and in the named color, then
// sizes the label to fit its text.
QLabel* addText(QWidget* parent, const char* name, const QString& text, int x, int y,
                int cellHeight, const char* color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(fontWithCellHeight(cellHeight));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(color)));
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

THelpForm::THelpForm(std::optional<std::filesystem::path> manual, QWidget* parent)
    : OptionDialog("HelpForm", QStringLiteral("Help"), 405, 334, parent),
      manual_(std::move(manual)) {
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  addText(this, "TitleLabel", QStringLiteral("Ostrand Engine Management"), 16, 24, 24, "red");
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("LogoImage"));
  logo->setPixmap(ProgramLogo());
  logo->setScaledContents(true);
  // The pixmap is scaled into a fixed 105 by 57 box, whatever its own size.
  logo->setGeometry(128, 64, 105, 57);
  addText(this, "Label1", QStringLiteral("The Help file for RizazOvoz can be located "), 16, 144,
          19, "white");
  addText(this, "Label2", QStringLiteral("in the folder 'RizazOvoz/help'"), 16, 168, 19, "white");
  addText(this, "VersionLabel", QStringLiteral("RizazOvoz v") + QString::fromLatin1(kVersion), 120, 200, 16, "red");

  auto* open = new QPushButton(QStringLiteral("&Open Manual"), this);
  open->setObjectName(QStringLiteral("OpenManualBtn"));
  open->setGeometry(16, 256, 110, 27);
  // The tooltip shows the manual's path, so the user can find the file even when opening it fails.
  if (manual_) {
    open->setToolTip(QString::fromStdString(manual_->string()));
  } else {
    open->setEnabled(false);
    open->setToolTip(QStringLiteral("The manual is not installed beside the program"));
  }
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("CloseBtn"));
  close->setGeometry(144, 256, 75, 27);
  close->setDefault(true);

  connect(open, &QPushButton::clicked, this, &THelpForm::OpenManualBtnClick);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void THelpForm::OpenManual() {
  // With a manual present, F1 goes straight to it and the dialog itself is not shown.
  if (manual_) return OpenManualBtnClick();
  Present();
}

void THelpForm::OpenManualBtnClick() {
  // Guards direct calls; the button itself is already disabled when there is no manual.
  if (!manual_) return;
  // openUrl returns false when nothing could open the file, and the error then tells the user to
  // open it in a browser by hand.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(manual_->string())))) {
    ShowError(QStringLiteral("No program to open %1 was found; open it in a web browser.")
                  .arg(QString::fromStdString(manual_->string())));
  }
}

}  // namespace rizazovoz
