/*
 * This dialog edits the alarm list as a table with one combo box and line-edit set per row.
 * ShowSettingsInForce refills the table from the dashboard's alarms and lists the settings lines
 * the dashboard could not read. OK first checks that the rows fit beside those unreadable lines.
 * It then turns each row back into text for ParseCondition and stops at the first row that fails.
 * The alarms reach main_.SetAlarms only when every row parses; Cancel just hides the dialog.
 */
#include "alarms_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dashboard_form.h"
#include "logger/parameter_table.h"
#include "watch/alarm_settings.h"

namespace rizazovoz {
namespace {

// Column indices into the table; kColumns is their count and sizes the table.
enum Column { kChannel, kWhen, kLimit, kBand, kColumns };
// Both the row's enabling logic and RowCondition recognise a fault row by comparing the channel's
// text with this entry.
const QString kAnyFault = QStringLiteral("(any current fault)");

// 12 significant digits in 'g' form drop trailing zeros: a limit of 105 shows as "105" and 12.5 as
// "12.5".
QString LimitText(double value) { return QString::number(value, 'g', 12); }

}  // namespace

TAlarmsForm::TAlarmsForm(TDashBoardForm& main, QWidget* parent)
    : OptionDialog("AlarmsForm", QStringLiteral("Alarms"), 540, 330, parent), main_(main) {
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(
      QStringLiteral("An alarm is raised when the value passes its limit, and over once it is "
                     "back by the band (2 % of the limit when left empty). Values are those "
                     "the log writes: \"Batt Volts*10\" 120 is 12.0 V."),
      this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("AlarmTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Alarm when"),
                                     QStringLiteral("Limit"), QStringLiteral("Band")});
  table_->horizontalHeader()->setSectionResizeMode(kChannel, QHeaderView::Stretch);
  table_->verticalHeader()->setVisible(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(table_, 1);

  unreadable_ = new QLabel(this);
  unreadable_->setObjectName(QStringLiteral("UnreadableAlarms"));
  unreadable_->setWordWrap(true);
  layout->addWidget(unreadable_);

  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Add"), this);
  add->setObjectName(QStringLiteral("AddAlarmBtn"));
  auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
  remove->setObjectName(QStringLiteral("RemoveAlarmBtn"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
  connect(remove, &QPushButton::clicked, this, &TAlarmsForm::RemoveSelectedRow);
  connect(ok, &QPushButton::clicked, this, [this] {
    // The dialog stays open when OKBtnClick refuses, with its error shown.
    if (OKBtnClick()) hide();
  });
  // Cancel applies nothing; the table keeps its edits until it is refilled.
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  ShowSettingsInForce();
}

void TAlarmsForm::ShowSettingsInForce() {
  // The table is emptied first, so refilling never duplicates rows.
  table_->setRowCount(0);
  for (const ValueCondition& alarm : main_.alarms().Alarms()) AddRow(alarm);
  const std::vector<std::string>& unreadable = main_.unreadableAlarms();
  QString text;
  // Lines are joined with newlines between them, not before the first.
  for (const std::string& line : unreadable) {
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
  }
  unreadable_->setText(text.isEmpty() ? QString()
                                      : QStringLiteral("Kept in the settings file as they are, "
                                                       "but no alarm:\n") +
                                            text);
  unreadable_->setVisible(!text.isEmpty());
}

// The new row goes last and is selected and focused. With no alarm it starts on CTS. A kNewFault
// alarm takes neither branch below, so its channel stays on the first item, kAnyFault.
void TAlarmsForm::AddRow(const std::optional<ValueCondition>& alarm) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  auto* channel = new QComboBox(table_);
  channel->addItem(kAnyFault);
  for (const std::string_view name : ParameterNames()) {
    channel->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
  auto* when = new QComboBox(table_);
  when->addItems({QStringLiteral("above"), QStringLiteral("below")});
  auto* limit = new QLineEdit(table_);
  auto* band = new QLineEdit(table_);
  band->setPlaceholderText(QStringLiteral("2 %"));
  table_->setCellWidget(row, kChannel, channel);
  table_->setCellWidget(row, kWhen, when);
  table_->setCellWidget(row, kLimit, limit);
  table_->setCellWidget(row, kBand, band);
  // A fault alarm has no limit.
  const auto followChannel = [channel, when, limit, band] {
    const bool value = channel->currentText() != kAnyFault;
    when->setEnabled(value);
    limit->setEnabled(value);
    band->setEnabled(value);
  };
  // The handler is connected before the row is filled, so setting a saved channel also updates the
  // enabled state.
  connect(channel, &QComboBox::currentTextChanged, this, followChannel);
  using Kind = ValueCondition::Kind;
  if (alarm && alarm->kind != Kind::kNewFault) {
    channel->setCurrentText(QString::fromStdString(alarm->channel));
    // kRisesThrough is shown as above; every kind other than these two and kNewFault is shown as
    // below.
    const bool above = alarm->kind == Kind::kAbove || alarm->kind == Kind::kRisesThrough;
    when->setCurrentIndex(above ? 0 : 1);
    limit->setText(LimitText(alarm->limit));
    // Without a saved band the field stays empty and shows the "2 %" placeholder.
    if (alarm->hysteresis) band->setText(LimitText(*alarm->hysteresis));
  } else if (!alarm) {
    channel->setCurrentText(QStringLiteral("CTS"));
  }
  // Called directly as well, because keeping the combo's current text emits no change signal.
  followChannel();
  table_->selectRow(row);
  channel->setFocus();
}

void TAlarmsForm::RemoveSelectedRow() {
  const int row = table_->currentRow();
  // With no current row, currentRow is -1 and nothing is removed.
  if (row >= 0) table_->removeRow(row);
}

ConditionParse TAlarmsForm::RowCondition(int row) const {
  // These casts rely on AddRow having put a combo box or line edit in each cell.
  const auto* channel = static_cast<QComboBox*>(table_->cellWidget(row, kChannel));
  // A fault row ignores its direction, limit and band.
  if (channel->currentText() == kAnyFault) return ParseCondition("fault");
  const auto* when = static_cast<QComboBox*>(table_->cellWidget(row, kWhen));
  const auto* limit = static_cast<QLineEdit*>(table_->cellWidget(row, kLimit));
  const auto* band = static_cast<QLineEdit*>(table_->cellWidget(row, kBand));
  // Channel CTS, above, limit " 105 " and band "2" give "CTS>105~2"; an empty band leaves out the
  // "~" part.
  QString text = channel->currentText() + (when->currentIndex() == 0 ? ">" : "<") +
                 limit->text().trimmed();
  if (!band->text().trimmed().isEmpty()) text += "~" + band->text().trimmed();
  return ParseCondition(text.toStdString());
}

bool TAlarmsForm::OKBtnClick() {
  // Unreadable lines kept in the settings count against kMaxAlarms. With 2 of them, room is
  // kMaxAlarms - 2, and three rows too many asks the user to remove 3.
  const int room = kMaxAlarms - static_cast<int>(main_.unreadableAlarms().size());
  if (table_->rowCount() > room) {
    ShowError(QStringLiteral("The settings file keeps at most %1 alarms here; remove %2.")
                  .arg(room)
                  .arg(table_->rowCount() - room));
    return false;
  }
  std::vector<ValueCondition> alarms;
  for (int row = 0; row < table_->rowCount(); ++row) {
    ConditionParse parse = RowCondition(row);
    if (!parse.condition) {
      // The failing row is selected and numbered from 1 in the message, and nothing is applied.
      table_->selectRow(row);
      ShowError(QStringLiteral("Alarm %1: %2").arg(row + 1).arg(QString::fromStdString(parse.error)));
      return false;
    }
    alarms.push_back(std::move(*parse.condition));
  }
  // This is reached only when every row has parsed.
  main_.SetAlarms(alarms);
  return true;
}

}  // namespace rizazovoz
