/*
 * Sets up the shared option dialog as a fixed-size, non-modal window, and presents it beside its
 * parent, refilling its controls from the settings only when it was hidden.
 */
#include "option_dialog.h"

#include <QApplication>
#include <QMessageBox>

#include "screen_placement.h"

namespace rizazovoz {

OptionDialog::OptionDialog(const char* objectName, const QString& caption, int width, int height,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  setFixedSize(width, height);
  setModal(false);
}

void OptionDialog::Present() {
  // A dialog that is already open keeps the edits typed into it.
  if (!isVisible()) ShowSettingsInForce();
  PresentBeside(*this, parentWidget());
}

void OptionDialog::ShowError(const QString& text) {
  QMessageBox::critical(this, QApplication::applicationName(), text);
}

QString NotAnIntegerText(const QString& typed) {
  return QStringLiteral("'%1' is not a valid integer value").arg(typed);
}

}  // namespace rizazovoz
