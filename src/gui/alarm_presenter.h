#pragma once
// The alarms on the dashboard: after every tick the alarm board looks at the live values; a
// dial or read-out whose value is in alarm gets a red frame or background, a banner over the
// title says which alarms are raised and since when (so does the status bar's alarm mark, in
// its tool tip: the five panels leave it little room), and a newly raised one rings the bell
// and is announced (for a marker in a recording under way).
#include <QLabel>
#include <QObject>
#include <QStatusBar>
#include <chrono>
#include <vector>

#include "dashboard_layout.h"
#include "livedata/live_values.h"
#include "watch/alarm_board.h"

namespace rizazovoz {

class AlarmPresenter final : public QObject {
  Q_OBJECT

 public:
  // `area` is the dashboard's client area, which the banner covers the title of.
  AlarmPresenter(const DashboardControls& controls, QWidget& area, QStatusBar& statusBar,
                 QObject* parent);

  void SetAlarms(const std::vector<ValueCondition>& alarms);
  std::vector<ValueCondition> Alarms() const;
  const AlarmBoard& board() const { return board_; }

  void Observe(const LiveValues& values, std::chrono::steady_clock::time_point now);

 signals:
  // An alarm was raised: "Alarm: CTS>105 (now 106)".
  void raised(const QString& text);

 private:
  void ShowOnControls();

  DashboardControls controls_;
  AlarmBoard board_;
  QLabel* status_ = nullptr;
  QLabel* banner_ = nullptr;
};

}  // namespace rizazovoz
