/*
 * Shows the ECU's identity in a small black window with a caption and an editable line; the line
 * reads 0000 until SetIdentity replaces it.
 */
#include "ecu_id_form.h"

#include <QLabel>

#include "font_cells.h"
#include "screen_placement.h"

namespace rizazovoz {

TECUIDForm::TECUIDForm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("ECUIDForm"));
  setWindowTitle(QStringLiteral("ECU ID"));
  auto* area = new QWidget(this);
  // The area has a fixed size of 200 by 96, and the caption and edit box are placed inside it by
  // absolute geometry with 16-pixel side margins.
  area->setFixedSize(200, 96);
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  area->setPalette(palette);
  auto* caption = new QLabel(QStringLiteral("ECU ID"), area);
  caption->setObjectName(QStringLiteral("ECUIDL"));
  caption->setFont(fontWithCellHeight(19));
  caption->setGeometry(16, 12, 168, 24);
  identity_ = new QLineEdit(QStringLiteral("0000"), area);
  identity_->setObjectName(QStringLiteral("IDEB"));
  identity_->setGeometry(16, 48, 168, 28);
  setCentralWidget(area);
}

void TECUIDForm::SetIdentity(std::string_view identity) {
  // The view's length is passed explicitly, so the text needs no terminating zero.
  identity_->setText(QString::fromUtf8(identity.data(), static_cast<qsizetype>(identity.size())));
}

void TECUIDForm::Present() {
  PresentBeside(*this, parentWidget());
}

}  // namespace rizazovoz
