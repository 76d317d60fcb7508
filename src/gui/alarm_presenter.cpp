/*
 * The alarm board decides which alarms are raised; this presenter feeds it the live values and
 * shows the outcome. SetAlarms replaces the board's alarms and repaints at once. Observe consults
 * the board on each call, rings the bell and emits raised for each newly raised alarm, then
 * repaints. ShowOnControls maps board channels onto the dials and read-outs, and copies the
 * board's status text into both the banner and the status-bar label.
 */
#include "alarm_presenter.h"

#include <QApplication>
#include <ctime>
#include <string_view>

#include "widget_colours.h"

namespace rizazovoz {
namespace {

const QColor kAlarmBackground(0xFF, 0x50, 0x50);

// A read-out in alarm turns from silver to red; it stays opaque either way, so that a new
// value repaints the read-out alone and not the box behind it.
void ShowLabelAlarm(QLabel* label, bool alarm) {
  const QColor wanted = alarm ? kAlarmBackground : kSilver;
  // A null label is ignored, and a label already in the wanted colour is left alone, so repeated
  // calls cost no repaint.
  if (label == nullptr || label->palette().color(QPalette::Window) == wanted) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, wanted);
  label->setPalette(palette);
}

}  // namespace

AlarmPresenter::AlarmPresenter(const DashboardControls& controls, QWidget& area,
                               QStatusBar& statusBar, QObject* parent)
    : QObject(parent),
      controls_(controls),
      status_(new QLabel(&statusBar)),
      banner_(new QLabel(&area)) {
  banner_->setObjectName(QStringLiteral("AlarmBanner"));
  banner_->setGeometry(128, 8, 472, 36);  // over the title
  banner_->setAlignment(Qt::AlignCenter);
  banner_->setStyleSheet(
      QStringLiteral("QLabel { background: #c00000; color: white; font-weight: bold; }"));
  QFont font = banner_->font();
  font.setPixelSize(16);
  banner_->setFont(font);
  banner_->setWordWrap(true);
  banner_->hide();
  status_->setObjectName(QStringLiteral("AlarmStatus"));
  status_->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; }"));
  status_->setIndent(4);
  status_->setMinimumWidth(0);
  // An ignored size hint lets the label shrink to whatever width the status bar gives it and cut
  // its text; the full text stays readable in the tool tip.
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Stretch 1 gives this label the width the fixed panels leave over.
  statusBar.addWidget(status_, 1);
  status_->hide();
}

void AlarmPresenter::SetAlarms(const std::vector<ValueCondition>& alarms) {
  board_.SetAlarms(alarms);
  ShowOnControls();
}

std::vector<ValueCondition> AlarmPresenter::Alarms() const {
  std::vector<ValueCondition> alarms;
  for (const AlarmWatch& alarm : board_.alarms()) alarms.push_back(alarm.condition());
  return alarms;
}

void AlarmPresenter::Observe(const LiveValues& values,
                             std::chrono::steady_clock::time_point now) {
  // With no alarms set, the board is not consulted at all.
  if (board_.alarms().empty()) return;
  // The board gets the steady time and the wall-clock time of this observation.
  const std::vector<AlarmChange> changes = board_.Offer(values, now, std::time(nullptr));
  // No change means the controls already show the board's state, so nothing is repainted.
  if (changes.empty()) return;
  for (const AlarmChange& change : changes) {
    // Only raised alarms ring and are announced; a cleared one only changes what is painted.
    if (!change.raised) continue;
    QApplication::beep();
    emit raised(QString::fromStdString(change.text));
  }
  ShowOnControls();
}

void AlarmPresenter::ShowOnControls() {
  // True when any listed channel is in alarm: the air-flow dial turns red if any of AFM, MAF or
  // MAP is.
  const auto inAlarm = [this](std::initializer_list<std::string_view> channels) {
    for (const std::string_view channel : channels) {
      if (board_.ChannelInAlarm(channel)) return true;
    }
    return false;
  };
  const DashboardControls& c = controls_;
  c.revCounter->SetAlarm(inAlarm({"RPM"}));
  c.speedo->SetAlarm(inAlarm({"VSS"}));
  c.ctsGauge->SetAlarm(inAlarm({"CTS"}));
  c.atsGauge->SetAlarm(inAlarm({"IAT"}));
  c.afmGauge->SetAlarm(inAlarm({"AFM", "MAF", "MAP"}));
  c.tpsGauge->SetAlarm(inAlarm({"TPS(Angle)", "TPS(Volts)"}));
  c.mpgGauge->SetAlarm(inAlarm({"MPG"}));
  ShowLabelAlarm(c.battVolts, inAlarm({"Batt Volts*10"}));
  ShowLabelAlarm(c.o2Volts, inAlarm({"O2 Sensor B1"}));
  ShowLabelAlarm(c.injPulseWidth, inAlarm({"INJ PW B1"}));
  ShowLabelAlarm(c.ignAdvance, inAlarm({"Ign Advance"}));
  ShowLabelAlarm(c.ltft, inAlarm({"LTFT B1", "CFT B1"}));
  ShowLabelAlarm(c.tft, inAlarm({"TFT B1"}));

  const QString text = QString::fromStdString(board_.StatusText());
  banner_->setText(text);
  // An empty status text means no alarm is raised, and both marks are hidden.
  banner_->setVisible(!text.isEmpty());
  // The banner overlaps the dashboard's other widgets and is lifted above them on each repaint.
  banner_->raise();
  status_->setText(text);
  status_->setToolTip(text);
  status_->setVisible(!text.isEmpty());
}

}  // namespace rizazovoz
