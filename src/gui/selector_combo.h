#pragma once
// An editable drop-down list whose typed text counts: it reports each moment the shown text
// is to be taken, when the user presses Enter in it and when its list closes (an entry picked
// or not), so that what the box shows is what the program uses.
#include <QComboBox>
#include <QLineEdit>

namespace rizazovoz {

class SelectorCombo final : public QComboBox {
  Q_OBJECT

 public:
  explicit SelectorCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &SelectorCombo::textTaken);
  }

  void hidePopup() override {
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen) emit textTaken();
  }

 signals:
  void textTaken();
};

}  // namespace rizazovoz
