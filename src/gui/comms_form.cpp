/*
 * This dialog edits the baud rate in an editable combo box. Each edit is passed straight to
 * main_.SetBaudRate. OK passes the text once more and hides the dialog only if the rate was
 * applied; otherwise it shows an error for the result. ShowSettingsInForce fills in the rate in
 * force with the combo's signals blocked, so showing it sends nothing.
 */
#include "comms_form.h"

#include <QGroupBox>
#include <QSignalBlocker>

#include "dashboard_form.h"

namespace rizazovoz {

TCommsForm::TCommsForm(TDashBoardForm& main, QWidget* parent)
    : OptionDialog("CommsForm", QStringLiteral("Comms"), 237, 172, parent), main_(main) {
  auto* group = new QGroupBox(QStringLiteral("Baud Rate"), this);
  group->setObjectName(QStringLiteral("BaudRateGroup"));
  group->setGeometry(24, 16, 185, 81);
  combo_ = new QComboBox(group);
  combo_->setObjectName(QStringLiteral("CommsBaudCombo"));
  combo_->setEditable(true);
  // Two rates are offered, and the editable combo also takes typed ones.
  combo_->addItems({QStringLiteral("7812"), QStringLiteral("15625")});
  combo_->setGeometry(24, 32, 137, 26);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ComsSelBtn"));
  ok->setGeometry(80, 120, 75, 27);
  ok->setDefault(true);

  // editTextChanged fires both for typing and for picking a listed rate, so either is applied at
  // once.
  connect(combo_, &QComboBox::editTextChanged, this, &TCommsForm::CommsBaudComboChange);
  connect(ok, &QPushButton::clicked, this, &TCommsForm::ComsSelBtnClick);
  ShowSettingsInForce();
}

void TCommsForm::ShowSettingsInForce() {
  // Showing the rate in force is no change of it: the device is not asked again.
  const QSignalBlocker quiet(combo_);
  combo_->setEditText(main_.BaudRateText());
}

// While the user types, a text that is not (yet) a rate is simply not applied.
void TCommsForm::CommsBaudComboChange(const QString& text) { main_.SetBaudRate(text); }

void TCommsForm::ComsSelBtnClick() {
  const QString text = combo_->currentText();
  // Only kApplied hides the dialog; every other result shows its reason and keeps the dialog open.
  // A refused rate is reported beside the rate main_ still holds.
  switch (main_.SetBaudRate(text)) {
    case BaudRateChange::kApplied:
      hide();
      return;
    case BaudRateChange::kNotAWholeNumber:
      return ShowError(NotAnIntegerText(text));
    case BaudRateChange::kNotABaudRate:
      return ShowError(QStringLiteral("'%1' is not a baud rate the interface can use").arg(text));
    case BaudRateChange::kRefused:
      return ShowError(QStringLiteral("The interface refused %1 baud; it stays at %2 baud")
                           .arg(text.trimmed(), main_.BaudRateText()));
  }
}

}  // namespace rizazovoz
