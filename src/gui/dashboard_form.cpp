#include "dashboard_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <optional>

#include "program_images.h"
#include "rizazovoz_version.h"
#include "screen_placement.h"
#include "text/decimal_separator.h"
#include "watch/alarm_settings.h"

namespace rizazovoz {
namespace {

// At a sample interval (not Fastest), requests go out on this window's ticks and answers are
// looked at on the next one: the link thread may gather a request's echo and answer until
// shortly before it, and wakes once for both.
constexpr std::chrono::milliseconds kAnswerGathering{EcuPoller::kTimerIntervalMs - 10};

}  // namespace

TDashBoardForm::TDashBoardForm(DeviceLibrary& devices, std::filesystem::path settingsPath,
                               QWidget* parent)
    : QMainWindow(parent), settingsPath_(std::move(settingsPath)) {
  setObjectName(QStringLiteral("DashBoardForm"));
  setWindowTitle(QStringLiteral("RizazOvoz DashBoard v") + QString::fromLatin1(kVersion));
  setWindowIcon(ProgramIcon());

  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("DashBoardArea"));
  controls_ = buildDashboardLayout(area);
  setCentralWidget(area);
  menus_ = buildDashboardMenus(menuBar());
  statusBar_ = new PanelStatusBar({{150, QStringLiteral("No Interface")},
                                   {120, QStringLiteral("Not Connected")},
                                   {150, QStringLiteral("Sample Rate")},
                                   {200, QStringLiteral("Bad Data Count 0")},
                                   {50, QString()}},
                                  this);
  statusBar_->setObjectName(QStringLiteral("DashBoardSB"));
  statusBar_->setFixedHeight(kStatusBarHeight);
  connectHint_ = new ClickableLabel(statusBar_);
  connectHint_->setObjectName(QStringLiteral("ConnectHint"));
  connectHint_->setCursor(Qt::PointingHandCursor);
  connectHint_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  connectHint_->hide();
  statusBar_->addPermanentWidget(connectHint_);
  setStatusBar(statusBar_);
  // Not resizable: the window keeps the size of its fixed client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  messages_ = new QueuedMessageBoxes(this, QStringLiteral("RizazOvoz V1.2"));
  view_ = std::make_unique<DashboardView>(controls_, *messages_, decimalSeparatorFromLocale());
  router_ = std::make_unique<WindowRouter>(*this, *statusBar_);
  alarms_ = new AlarmPresenter(controls_, *area, *statusBar_, this);
  AlarmSettings alarmSettings = ReadAlarmSettingsFile(settingsPath_);
  alarms_->SetAlarms(alarmSettings.alarms);
  unreadableAlarms_ = std::move(alarmSettings.unreadable);

  link_ = std::make_unique<TD2xxThread>(devices);
  session_ = std::make_unique<EcuSession>(*link_, display_, *view_, *router_, *view_, *router_,
                                          *messages_);
  fastTimer_ = new QTimer(this);
  fastTimer_->setObjectName(QStringLiteral("FastTimer"));
  fastTimer_->setSingleShot(true);
  fastTimer_->setTimerType(Qt::PreciseTimer);  // a guard gap is a few milliseconds
  connect(fastTimer_, &QTimer::timeout, this, &TDashBoardForm::ServiceFast);
  ApplySettings(readMainSettings(settingsPath_));

  connect(menus_.exit, &QAction::triggered, this, &QWidget::close);
  connect(menus_.connect, &QAction::triggered, this, &TDashBoardForm::Connect1Click);
  connect(menus_.disconnect, &QAction::triggered, this, &TDashBoardForm::Disconnect1Click);
  // The hint's way out: the connection diagnosis, as Comms offers it.
  connect(connectHint_, &ClickableLabel::clicked, menus_.diagnose, &QAction::trigger);
  connect(menus_.resetEcu, &QAction::triggered, this, &TDashBoardForm::ResetECU1Click);
  connect(controls_.logo, &ClickableLabel::clicked, this, &TDashBoardForm::Connect1Click);
  // The logger's Start and Stop keys work here too; the logger does the work.
  auto* startLogging = new QAction(this);
  startLogging->setObjectName(QStringLiteral("StartLoggingKey"));
  startLogging->setShortcut(kStartLoggingKey);
  addAction(startLogging);
  connect(startLogging, &QAction::triggered, this, [this] { router_->StartLogging(); });
  auto* stopLogging = new QAction(this);
  stopLogging->setObjectName(QStringLiteral("StopLoggingKey"));
  stopLogging->setShortcut(kStopLoggingKey);
  addAction(stopLogging);
  connect(stopLogging, &QAction::triggered, this, [this] { router_->StopLogging(); });
  auto* marker = new QAction(this);
  marker->setObjectName(QStringLiteral("MarkerKey"));
  marker->setShortcut(kMarkerKey);
  addAction(marker);
  connect(marker, &QAction::triggered, this, [this] { router_->DropMarker(); });
  // A raised alarm is marked in a recording under way, with the alarm's text.
  connect(alarms_, &AlarmPresenter::raised, this,
          [this](const QString& text) { router_->DropMarker(text); });

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(EcuPoller::kTimerIntervalMs);
  connect(timer_, &QTimer::timeout, this, &TDashBoardForm::Timer1Timer);
  timer_->start();

  // Called on the link thread: the work is posted to this window's thread, once at a time.
  // At an interval the 50 ms tick takes what came: the window is not woken for it.
  link_->SetBytesArrivedNotifier([this] {
    if (!wakeOnBytes_.load() || servicePosted_.exchange(true)) return;
    QMetaObject::invokeMethod(this, &TDashBoardForm::ServiceFast, Qt::QueuedConnection);
  });
}

TDashBoardForm::~TDashBoardForm() {
  // No wake-up may be posted to a window that is going.
  link_->SetBytesArrivedNotifier({});
  timer_->stop();
  // The secondary windows use the session to the last (a diagnosis under way hands the link
  // back as it ends): they go before it.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) delete child;
  }
  // The session refers to the link thread and the view: it goes first.
  session_.reset();
  link_.reset();
}

void TDashBoardForm::ApplySettings(const MainSettings& settings) {
  RestoreWindowPosition(*this, settings.left, settings.top);
  if (settings.initMax) setWindowState(windowState() | Qt::WindowMaximized);
  // The file's text was read as a whole number; one no device can take keeps the default.
  (void)session_->ChangeBaudRate(settings.baudRate);
  SetSampleInterval(settings.sampleRate);
  session_->SetFastSampling({std::chrono::milliseconds(settings.guardGapMs),
                             std::chrono::milliseconds(settings.answerTimeoutMs)});
  if (settings.fastest) SetFastest();
  display_ = settings.display;
  ApplyTemperatureUnit(QString::fromStdString(display_.tempUnits));
  ApplySpeedUnit(QString::fromStdString(display_.speedUnits));
  (void)controls_.tpsGauge->SetMaxValue(100);
  view_->ShowEconomyDial(display_.economyDial());
}

MainSettings TDashBoardForm::CurrentSettings() const {
  MainSettings settings;
  const QPoint position = StoredWindowPosition(*this);
  settings.top = position.y();
  settings.left = position.x();
  settings.initMax = isMaximized();
  settings.baudRate = session_->baudRateText();
  settings.sampleRate = session_->poller().sampleIntervalMs();
  settings.fastest = session_->poller().fastest();
  settings.guardGapMs =
      static_cast<std::int32_t>(session_->poller().fastSampling().guardGap.count());
  settings.answerTimeoutMs =
      static_cast<std::int32_t>(session_->poller().fastSampling().answerTimeout.count());
  settings.display = display_;
  return settings;
}

void TDashBoardForm::WriteSettings() {
  std::optional<std::string> error = writeMainSettings(CurrentSettings(), settingsPath_);
  if (!error) error = WriteAlarmSettingsFile(settingsPath_, alarms_->Alarms());
  if (error) {
    QMessageBox box(
        QMessageBox::Warning, QApplication::applicationName(),
        QStringLiteral("The settings could not be saved.\n%1").arg(QString::fromStdString(*error)),
        QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("SettingsNotSaved"));
    box.exec();
  }
}

void TDashBoardForm::ApplyTemperatureUnit(const QString& unit) {
  display_.tempUnits = unit.toStdString();
  view_->ShowTemperatureUnit(unit);
}

void TDashBoardForm::ApplySpeedUnit(const QString& unit) {
  display_.speedUnits = unit.toStdString();
  view_->ShowSpeedUnit(unit);
}

int TDashBoardForm::SetSampleInterval(int milliseconds) {
  session_->SetFastest(false);
  wakeOnBytes_.store(false);
  link_->SetAnswerGathering(kAnswerGathering);
  fastTimer_->stop();
  session_->SetSampleInterval(milliseconds);
  ShowSampleInterval();
  return session_->poller().sampleIntervalMs();
}

void TDashBoardForm::SetFastest() {
  session_->SetFastest(true);
  wakeOnBytes_.store(true);
  link_->SetAnswerGathering({});
  ShowSampleInterval();
  ArmFastTimer();
}

void TDashBoardForm::ShowSampleInterval() {
  statusBar_->setPanelText(static_cast<int>(StatusPanel::kSampleRate),
                           QString::fromStdString(session_->poller().SampleRateText()));
}

void TDashBoardForm::ServiceFast() {
  servicePosted_.store(false);
  session_->Service(std::chrono::steady_clock::now());
  ArmFastTimer();
}

void TDashBoardForm::ArmFastTimer() {
  const std::optional<EcuPoller::TimePoint> at = session_->NextServiceAt();
  if (!at) return fastTimer_->stop();
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(*at - std::chrono::steady_clock::now());
  fastTimer_->start(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

BaudRateChange TDashBoardForm::SetBaudRate(const QString& text) {
  return session_->ChangeBaudRate(text.toStdString());
}

QString TDashBoardForm::BaudRateText() const {
  return QString::fromStdString(session_->baudRateText());
}

bool TDashBoardForm::CommandActuator(ActuatorMode mode, int value, QWidget* askedFrom) {
  if (session_->CommandActuator(mode, value)) return true;
  SayNotConnected(askedFrom);
  return false;
}

void TDashBoardForm::SayNotConnected(QWidget* over) {
  messages_->post(QStringLiteral("Not connected to an ECU"), over);
}

void TDashBoardForm::Connect1Click() { session_->Connect(); }

void TDashBoardForm::Disconnect1Click() { session_->Disconnect(); }

void TDashBoardForm::ShowConnectHint() {
  const ConnectHint hint = session_->connectHint();
  if (shownHint_ == hint) return;
  shownHint_ = hint;
  QString text;
  QString advice;
  switch (hint) {
    case ConnectHint::kNone:
      break;
    case ConnectHint::kNoInterface:
      text = QStringLiteral("Diagnose cable...");
      advice = QStringLiteral(
          "No RUZ Interface is plugged in. Plug the cable in, or click here for Comms > "
          "Diagnose Connection, which finds out why it is not seen.");
      break;
    case ConnectHint::kNoAnswer:
      text = QStringLiteral("Diagnose ECU...");
      advice = QStringLiteral(
          "The ECU does not answer. Switch the ignition on and check that the cable is in the "
          "diagnostic socket, or click here for Comms > Diagnose Connection.");
      break;
  }
  if (connectHint_->text() == text) return;
  connectHint_->setText(text);
  connectHint_->setToolTip(advice);
  connectHint_->setVisible(!text.isEmpty());
  // The fifth panel is blank but for the logger's REC mark: the hint takes its room.
  const bool recording = !statusBar_->panelText(kRecordingPanel).isEmpty();
  statusBar_->findChild<QLabel*>(QStringLiteral("Panel5"))->setVisible(text.isEmpty() || recording);
}

void TDashBoardForm::ResetECU1Click() {
  if (!session_->connected()) return SayNotConnected(this);
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning!"),
                  QStringLiteral("All stored parameters will be lost, do you wish to continue?"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setObjectName(QStringLiteral("ResetConfirmation"));
  // Enter must not wipe the ECU's stored parameters.
  box.setDefaultButton(QMessageBox::Cancel);
  // The box runs its own event loop: Timer1 keeps polling while it is open, and the
  // connection may be lost before the user answers.
  if (box.exec() == QMessageBox::Ok && !session_->RequestReset()) SayNotConnected(this);
}

void TDashBoardForm::Timer1Timer() {
  // The dashboard's values and the logger's channels are read more often at Fastest.
  session_->SetWatched(kDashboardTypeCodes | router_->LoggerTypeCodes(), router_->LoggerRawSlots());
  const auto now = std::chrono::steady_clock::now();
  session_->Tick(now);
  if (session_->poller().fastest()) ArmFastTimer();
  router_->AfterTick();
  alarms_->Observe(session_->values(), now);
  ShowConnectHint();
  ShowLinkFigures(now);
}

void TDashBoardForm::ShowLinkFigures(std::chrono::steady_clock::time_point now) {
  // Once a second is enough for a tool tip, and keeps the text still while it is read.
  if (now - linkFiguresShownAt_ < std::chrono::seconds(1)) return;
  linkFiguresShownAt_ = now;
  const QString text =
      session_->connected()
          ? QStringLiteral("Link: ") +
                QString::fromStdString(LinkFiguresText(session_->linkFigures(now),
                                                       BaudRateText().toUInt()))
          : QString();
  statusBar_->setPanelToolTip(static_cast<int>(StatusPanel::kSampleRate), text);
}

void TDashBoardForm::closeEvent(QCloseEvent* event) {
  session_->CloseLink();
  WriteSettings();
  router_->CloseWithProgram();
  event->accept();
  emit closed();
}

}  // namespace rizazovoz
