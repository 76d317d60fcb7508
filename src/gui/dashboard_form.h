#pragma once
// The main window: the dashboard of dials and read-outs, the menus and the status bar. It
// owns the link thread and the ECU session and drives them from its 50 ms timer; the other
// windows reach the ECU only through its operations.
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "alarm_presenter.h"
#include "clickable_label.h"
#include "dashboard_layout.h"
#include "dashboard_menus.h"
#include "dashboard_view.h"
#include "livedata/display_settings.h"
#include "panel_status_bar.h"
#include "protocol/ecu_session.h"
#include "queued_message_boxes.h"
#include "settings/main_settings.h"
#include "transport/d2xx_thread.h"
#include "transport/device_library.h"
#include "window_router.h"

namespace rizazovoz {

class TDashBoardForm final : public QMainWindow {
  Q_OBJECT

 public:
  // The device library outlives the window; the link thread is started on it here. The
  // settings are read from `settingsPath` now and written there when the window closes.
  explicit TDashBoardForm(DeviceLibrary& devices,
                          std::filesystem::path settingsPath = kMainSettingsPath,
                          QWidget* parent = nullptr);
  ~TDashBoardForm() override;

  // Operations for the option dialogs and the other windows.
  void ApplyTemperatureUnit(const QString& unit);
  void ApplySpeedUnit(const QString& unit);
  // Returns the interval the poller took: one below 50 ms is raised to 50. Ends the fastest
  // sampling.
  int SetSampleInterval(int milliseconds);
  // Requests back to back, as fast as the ECU answers.
  void SetFastest();
  // The open device switches at once; the rate is kept for later opens unless refused.
  BaudRateChange SetBaudRate(const QString& text);
  QString BaudRateText() const;
  // False, with a box over `askedFrom` saying so, when no ECU is connected: nothing is sent.
  bool CommandActuator(ActuatorMode mode, int value, QWidget* askedFrom);
  // Lends the interface to the connection diagnosis: the link closes and stays closed until
  // released. False while an ECU is connected.
  bool HoldLink(bool held) { return session_->HoldLink(held); }
  bool LinkOpen() const { return link_->IsOpen(); }
  const EcuSession& session() const { return *session_; }
  // Told of each data answer as it is stored (benchmarks count what was read).
  void SetDataAnswerListener(EcuPoller::DataAnswerListener listener) {
    session_->SetDataAnswerListener(std::move(listener));
  }
  const DisplaySettings& displaySettings() const { return display_; }
  const DashboardControls& controls() const { return controls_; }
  const DashboardMenuActions& menuActions() const { return menus_; }
  // The secondary windows the ECU conversation reaches, as they are created.
  WindowRouter& router() { return *router_; }
  // The alarms watched on the dashboard, and the settings file's alarm lines that are none.
  const AlarmPresenter& alarms() const { return *alarms_; }
  const std::vector<std::string>& unreadableAlarms() const { return unreadableAlarms_; }
  void SetAlarms(const std::vector<ValueCondition>& alarms) { alarms_->SetAlarms(alarms); }
  // The settings as they stand now, as they are written at close.
  MainSettings CurrentSettings() const;

 signals:
  // The window has closed, its settings written: the program ends.
  void closed();

 public slots:
  void Connect1Click();
  void Disconnect1Click();
  void ResetECU1Click();
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowSampleInterval();
  // At the fastest sampling: the poller's work between ticks, when bytes have arrived or
  // the time it asked for has come.
  void ServiceFast();
  void ArmFastTimer();
  void ShowConnectHint();
  // The link's figures in the sample-rate panel's tool tip.
  void ShowLinkFigures(std::chrono::steady_clock::time_point now);
  // Over `over`, the window the user asked in.
  void SayNotConnected(QWidget* over);

  void ApplySettings(const MainSettings& settings);
  void WriteSettings();

  const std::filesystem::path settingsPath_;
  DisplaySettings display_;
  DashboardControls controls_;
  DashboardMenuActions menus_;
  PanelStatusBar* statusBar_ = nullptr;
  ClickableLabel* connectHint_ = nullptr;  // what to do when Connect gets nowhere
  std::optional<ConnectHint> shownHint_;   // the hint connectHint_ shows
  QueuedMessageBoxes* messages_ = nullptr;
  std::unique_ptr<DashboardView> view_;
  AlarmPresenter* alarms_ = nullptr;
  std::vector<std::string> unreadableAlarms_;
  std::unique_ptr<WindowRouter> router_;
  std::unique_ptr<TD2xxThread> link_;  // declared before the session, which uses it
  std::unique_ptr<EcuSession> session_;
  QTimer* timer_ = nullptr;
  std::chrono::steady_clock::time_point linkFiguresShownAt_{};
  QTimer* fastTimer_ = nullptr;             // single shot, at the poller's NextServiceAt
  std::atomic<bool> servicePosted_{false};  // a wake-up from the link thread is on its way
  std::atomic<bool> wakeOnBytes_{false};  // at Fastest: bytes that arrive wake the window
};

}  // namespace rizazovoz
