#pragma once
// The alarms dialog: one row per alarm (a channel, above or below, the limit and the band it
// must come back by), or an alarm on any current fault. OK checks every row and hands the
// alarms to the dashboard, which watches them from then on and keeps them in its settings.
#include <QLabel>
#include <QTableWidget>
#include <optional>

#include "option_dialog.h"
#include "watch/value_condition.h"

namespace rizazovoz {

class TDashBoardForm;

class TAlarmsForm final : public OptionDialog {
  Q_OBJECT

 public:
  TAlarmsForm(TDashBoardForm& main, QWidget* parent);

  void AddRow(const std::optional<ValueCondition>& alarm = std::nullopt);
  void RemoveSelectedRow();
  // False, with the reason in an error box, while a row is no alarm.
  bool OKBtnClick();

 private:
  void ShowSettingsInForce() override;
  // The row's alarm as typed, or the reason it is none.
  ConditionParse RowCondition(int row) const;

  TDashBoardForm& main_;
  QTableWidget* table_ = nullptr;
  QLabel* unreadable_ = nullptr;
};

}  // namespace rizazovoz
