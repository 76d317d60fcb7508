/*
 * Builds the actuator-test window and drives one test at a time. A View item, enabled once the ECU
 * offers its test, chooses the test on panel_. Set turns the entry into a command through panel_,
 * Cancel sends the panel's cancel, and both go through TDashBoardForm::CommandActuator. After each
 * accepted command, activity_ and recorder_ are told, and ObserveEcu feeds them the session's
 * state and values; a test the recorder hands over as finished is judged and its verdict shown.
 * The timer refreshes the activity line and the four monitor read-outs from the session's values.
 */
#include "actuator_form.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <utility>

#include "dashboard_form.h"
#include "fit_to_screen.h"
#include "font_cells.h"
#include "screen_placement.h"
#include "shown_refresh.h"
#include "widget_colours.h"

namespace rizazovoz {
namespace {

// This is the title label's width, which ShowTitle also uses to shrink a long title until it fits.
constexpr int kTitleWidth = 272;
const QColor kActivityBackground(0x80, 0, 0);
// The View menu's items, named as the window's handlers are.
constexpr std::array<const char*, 8> kItemNames = {
    "RPMControl1",     "FixAdvance1",    "IACCalibration1",  "EGRSolControl1",
    "EGRStepControl1", "RadFanControl1", "CanPurgeControl1", "FuelPumpControl1"};

// Creates a named group box at a fixed place inside parent, which owns it through Qt's
// parent-child tree.
QGroupBox* addBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  return box;
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TActuatorForm::TActuatorForm(TDashBoardForm& main, char decimalSeparator, QWidget* parent)
    : QMainWindow(parent, Qt::Window), main_(main), separator_(decimalSeparator) {
  setObjectName(QStringLiteral("ActuatorForm"));
  setWindowTitle(QStringLiteral("RizazOvoz Actuator Controls"));

  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("ActuatorArea"));
  area->setFixedSize(360, 512);
  area->setAutoFillBackground(true);
  setColours(area, Qt::black, kSilver);
  area->setFont(fontWithCellHeight(11));

  // No test is chosen yet: the window asks for one, and Set has nothing to send.
  title_ = new QLabel(area);
  title_->setObjectName(QStringLiteral("Control_Title"));
  title_->setGeometry(80, 8, kTitleWidth, 29);
  setColours(title_, Qt::black, Qt::white);
  ShowTitle(Text(kNoTestTitle));

  commandBox_ = addBox(area, "Control_GB", Text(kNoTestCaption), {8, 48, 321, 105});
  entry_ = new QLineEdit(commandBox_);
  entry_->setObjectName(QStringLiteral("Command_EB"));
  entry_->setGeometry(24, 24, 137, 65);
  entry_->setFont(fontWithCellHeight(60));
  // The entry and Set are enabled only by ChooseTest, once panel_ has a current test.
  entry_->setEnabled(false);
  setColours(entry_, kSilver, Qt::black);
  set_ = new QPushButton(QStringLiteral("Set"), commandBox_);
  set_->setObjectName(QStringLiteral("SetBtn"));
  set_->setGeometry(200, 24, 75, 25);
  set_->setEnabled(false);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), commandBox_);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setGeometry(200, 64, 75, 25);
  connect(set_, &QPushButton::clicked, this, &TActuatorForm::SetBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TActuatorForm::CancelBtnClick);
  connect(entry_, &QLineEdit::returnPressed, this, &TActuatorForm::SetBtnClick);

  QGroupBox* monitors = addBox(area, "Monitors_GB", QStringLiteral("Monitors"), {8, 160, 321, 185});
  constexpr std::array<QPoint, 4> kPlaces = {QPoint(8, 16), QPoint(160, 16), QPoint(8, 96),
                                             QPoint(160, 96)};
  // kPlaces lays the monitors out two by two and needs an entry for each of monitors_. The box at
  // index i later takes caption i from ChooseTest.
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    const QString name = QStringLiteral("Monitor%1").arg(i + 1);
    monitorBoxes_[i] =
        addBox(monitors, name.toLatin1().constData(), name, QRect(kPlaces[i], QSize(145, 73)));
    auto* value = new QLabel(monitorBoxes_[i]);
    value->setObjectName(name + QStringLiteral("Label"));
    value->setGeometry(8, 16, 129, 49);
    value->setFont(fontWithCellHeight(40));
    value->setAlignment(Qt::AlignCenter);
    value->setAutoFillBackground(true);
    setColours(value, kSilver, Qt::black);
    monitors_[i] = value;
  }

  QGroupBox* conditions =
      addBox(area, "Conditions_GB", QStringLiteral("Conditions"), {8, 352, 321, 97});
  const std::array<std::pair<int, const char*>, 4> lines = {
      {{24, "Maintain RPM between  500RPM and 2000RPM"},
       {40, "Maintain Coolant temp above 70C"},
       {60, "Maintain VSS = 0"},
       {76, "Maintain Throttle closed"}}};
  for (const auto& [y, text] : lines) {
    auto* line = new QLabel(QString::fromLatin1(text), conditions);
    line->move(12, y);
    line->adjustSize();
  }

  // Below the conditions: a test holds the ECU until Cancel is acknowledged, whether or not
  // the monitors show anything of it.
  activityLabel_ = new QLabel(area);
  activityLabel_->setObjectName(QStringLiteral("Activity_Label"));
  activityLabel_->setGeometry(8, 458, 321, 32);
  activityLabel_->setAlignment(Qt::AlignCenter);
  activityLabel_->setWordWrap(true);
  activityLabel_->setFont(fontWithCellHeight(13));
  activityLabel_->setAutoFillBackground(true);
  setColours(activityLabel_, kActivityBackground, Qt::white);
  activityLabel_->hide();

  // In the same place while no test is held: the verdict of the last test, which stays until
  // the next one is judged. The window keeps to a netbook's screen.
  verdictLabel_ = new QLabel(area);
  verdictLabel_->setObjectName(QStringLiteral("Verdict_Label"));
  // This overlaps the activity label's place, and ShowActivity shows exactly one of the two.
  verdictLabel_->setGeometry(8, 454, 321, 56);
  verdictLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  verdictLabel_->setWordWrap(true);
  verdictLabel_->setFont(fontWithCellHeight(12));
  setColours(verdictLabel_, Qt::black, Qt::white);
  ShowVerdict(QStringLiteral("Each test is judged from the ECU's values when it has ended."));
  setCentralWidget(new FittingScrollArea(area, this));

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View1"));
  // Item i stands for ActuatorTests()[i] and chooses test i + 1, so kItemNames, testItems_ and
  // ActuatorTests() share these indices.
  for (std::size_t i = 0; i < testItems_.size(); ++i) {
    QAction* item = view->addAction(Text(ActuatorTests()[i].menuItem));
    item->setObjectName(QString::fromLatin1(kItemNames[i]));
    item->setEnabled(false);  // until the ECU offers the test
    const int test = static_cast<int>(i) + 1;
    connect(item, &QAction::triggered, this, [this, test] { ChooseTest(test); });
    testItems_[i] = item;
  }

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  // The 10 ms interval is the refresh rate of the monitors and the activity line, whose labels are
  // set only when their text changes.
  timer_->setInterval(10);
  new ShownRefresh(*this, *timer_, [this] { Timer1Timer(); });
}

void TActuatorForm::EnableTests(std::uint8_t flags) {
  for (std::size_t i = 0; i < testItems_.size(); ++i) {
    // Items are only ever enabled here, never disabled, so a test offered once stays in the menu.
    if ((flags & ActuatorTests()[i].flag) != 0) testItems_[i]->setEnabled(true);
  }
}

void TActuatorForm::Present() {
  // The window is fitted to the screen only while hidden, so a window already showing keeps its
  // size.
  if (!isVisible()) FitToScreen(*this, parentWidget());
  PresentBeside(*this, parentWidget());
}

void TActuatorForm::ChooseTest(int test) {
  panel_.Choose(test);
  const ActuatorTest* chosen = panel_.current();
  // An unknown test leaves the window as it was, with Set still disabled if nothing was chosen
  // before.
  if (!chosen) return;
  ShowTitle(Text(chosen->title));
  commandBox_->setTitle(Text(chosen->commandCaption));
  entry_->setText(Text(chosen->entryText));
  entry_->setEnabled(true);
  set_->setEnabled(true);
  // The first monitor shows the test's own value; the other three always show RPM, CTS and VSS.
  const std::array<std::string_view, 4> captions = {chosen->monitorCaption, "RPM", "CTS", "VSS"};
  for (std::size_t i = 0; i < captions.size(); ++i) monitorBoxes_[i]->setTitle(Text(captions[i]));
}

void TActuatorForm::ShowTitle(const QString& title) {
  // From its place to the window's edge; a long title takes a smaller face to fit.
  QFont font = fontWithCellHeight(30);
  // The font shrinks one pixel at a time until the text fits kTitleWidth, stopping at 8 pixels
  // even if it still does not fit.
  while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(title) > kTitleWidth) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  title_->setFont(font);
  title_->setText(title);
}

void TActuatorForm::SetBtnClick() {
  if (!set_->isEnabled()) return;  // Enter in the entry before a test is chosen
  // Set either refuses the typed text with a reason, which is shown in a dialog with nothing sent,
  // or gives the command to send.
  const auto result = panel_.Set(entry_->text().toStdString());
  if (const auto* refusal = std::get_if<std::string>(&result)) {
    QMessageBox::critical(this, QApplication::applicationName(), QString::fromStdString(*refusal));
    return;
  }
  Command(std::get<ActuatorCommand>(result));
}

void TActuatorForm::CancelBtnClick() { Command(ActuatorPanel::Cancel()); }

void TActuatorForm::Command(const ActuatorCommand& command) {
  // A command the main form does not send changes nothing here: activity, recorder and verdict
  // stay as they were.
  if (!main_.CommandActuator(command.mode, command.value, this)) return;
  activity_.Commanded(command.mode);
  ShowActivity();
  if (command.mode == ActuatorMode::Cancel) {
    // Cancel hands the recorder the moment the test ended. The recorder may go on watching for a
    // while before it hands the test to ObserveEcu.
    recorder_.Cancelled(Now());
    if (recorder_.recording()) ShowVerdict(QStringLiteral("Watching the engine after Cancel..."));
    return;
  }
  // Any other mode starts a recording of this command and value at the current time.
  recorder_.Started(static_cast<int>(command.mode), command.value, Now());
  ShowVerdict(QStringLiteral("Watching the engine: Cancel ends the test, then it is judged."));
}

double TActuatorForm::Now() const {
  // Returns seconds since origin_ as a double, the single time base given to the recorder for
  // starts, cancels and samples.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void TActuatorForm::ShowVerdict(const QString& text) {
  // The text is set only on change, so the 10 ms refresh does not reset the same text every tick.
  if (verdictLabel_->text() != text) verdictLabel_->setText(text);
}

void TActuatorForm::ShowActivity() {
  const QString text = QString::fromStdString(activity_.Text());
  if (activityLabel_->text() != text) activityLabel_->setText(text);
  // The two labels share one place: the activity line shows while there is activity text, and the
  // verdict shows otherwise.
  activityLabel_->setVisible(!text.isEmpty());
  verdictLabel_->setVisible(text.isEmpty());
}

void TActuatorForm::ObserveEcu() {
  const EcuSession& session = main_.session();
  activity_.Observe(session.poller().actuatorWanted(), session.connected());
  // Activity state and the recorder are fed even while the window is hidden, so a test is still
  // judged; only the label waits for the window to be visible.
  if (isVisible()) ShowActivity();
  recorder_.Feed(session.values(), Now());
  // Also a test replaced by the next Set ends here.
  if (std::optional<TestRecording> ended = recorder_.TakeFinished()) {
    // judged_ keeps every judged test, and the verdict shown is the newest one's.
    judged_.push_back(JudgedTestOf(std::move(*ended), SignalsOf(session.identityText())));
    ShowVerdict(QString::fromStdString(VerdictLine(judged_.back())));
  }
}

void TActuatorForm::Timer1Timer() {
  const EcuSession& session = main_.session();
  ShowActivity();

  const auto texts = panel_.Monitors(session.values(), separator_);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A monitor with no text this tick keeps what it last showed.
    if (!texts[i]) continue;
    const QString text = QString::fromStdString(*texts[i]);
    if (monitors_[i]->text() != text) monitors_[i]->setText(text);
  }
}

}  // namespace rizazovoz
