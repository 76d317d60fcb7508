/*
 * Builds a small fixed-layout dialog whose editable combo offers Fastest or an interval in
 * milliseconds. ShowSettingsInForce shows the poller's current setting, and the constructor calls
 * it too. OK either switches the main window to fastest polling, or parses the text as an integer
 * and passes it on. It then shows the interval the main window reports back and hides the dialog.
 */
#include "sample_rate_form.h"

#include <QLabel>
#include <QPushButton>

#include "dashboard_form.h"
#include "font_cells.h"
#include "text/integer_text.h"

namespace rizazovoz {
namespace {
// Typed text is trimmed and compared without case, so "fastest " also selects this.
const QString kFastest = QStringLiteral("Fastest");
}  // namespace

TSampleRateForm::TSampleRateForm(TDashBoardForm& main, QWidget* parent)
    : OptionDialog("SampleRateForm", QStringLiteral("Sample Rate"), 252, 149, parent), main_(main) {
  // Small enough for the longer line to fit the dialog's width.
  const QFont adviceFont = fontWithCellHeight(13);
  auto* advice1 = new QLabel(QStringLiteral("Increase value to reduce bad data errors"), this);
  advice1->setObjectName(QStringLiteral("Label1"));
  advice1->setFont(adviceFont);
  advice1->setGeometry(8, 8, 240, 18);
  auto* advice2 = new QLabel(QStringLiteral("Reduce value to improve refresh rate"), this);
  advice2->setObjectName(QStringLiteral("Label2"));
  advice2->setFont(adviceFont);
  advice2->setGeometry(8, 28, 240, 18);

  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("SampleRateCB"));
  combo_->setEditable(true);
  // These are only suggestions: because the combo is editable, it accepts any text.
  combo_->addItems({kFastest, QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                    QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"),
                    QStringLiteral("500")});
  combo_->setGeometry(56, 56, 97, 26);
  combo_->setToolTip(QStringLiteral(
      "Fastest: each request goes out as soon as the last answer is in, after a guard gap "
      "(GuardGapMs, 2 ms); no answer within AnswerTimeoutMs (60 ms) counts as a bad data error "
      "and the request is repeated. Both are in bin/kelvodash.ini [Comms]. An ECU that gives "
      "bad data errors at Fastest may need a longer guard gap."));
  auto* unit = new QLabel(QStringLiteral("(ms)"), this);
  unit->setObjectName(QStringLiteral("Label3"));
  unit->setGeometry(160, 60, 40, 18);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("SampleRateBtn"));
  ok->setGeometry(88, 104, 75, 27);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TSampleRateForm::SampleRateBtnClick);
  ShowSettingsInForce();
}

void TSampleRateForm::ShowSettingsInForce() {
  const EcuPoller& poller = main_.session().poller();
  // Shows Fastest when the poller runs with no interval, else the interval, for example 75.
  combo_->setEditText(poller.fastest() ? kFastest : QString::number(poller.sampleIntervalMs()));
}

void TSampleRateForm::SampleRateBtnClick() {
  const QString text = combo_->currentText();
  if (text.trimmed().compare(kFastest, Qt::CaseInsensitive) == 0) {
    main_.SetFastest();
    // Rewrites the text in its own spelling, whatever case was typed.
    combo_->setEditText(kFastest);
    hide();
    return;
  }
  const std::optional<std::int32_t> milliseconds = parseInteger(text.toStdString());
  // Text that is not an integer leaves the dialog open with a message and changes nothing.
  if (!milliseconds) return ShowError(NotAnIntegerText(text));
  // The main window raises an interval the poller cannot keep to the shortest it can.
  combo_->setEditText(QString::number(main_.SetSampleInterval(*milliseconds)));
  hide();
}

}  // namespace rizazovoz
