/*
 * Runs a connection diagnosis in a dialog, driven by a timer through three stages: idle, waiting
 * for the dashboard's link to close, and running. Start asks the dashboard to hold its link,
 * builds a setup through the supplied maker and starts the timer. Each tick either keeps waiting
 * until LinkOpen turns false or advances the ConnectionDoctor one step and rewrites the report.
 * Stop drops the doctor and setup before releasing the link; it runs when a run finishes, when the
 * dialog is hidden, and in the destructor.
 */
#include "diagnosis_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>
#include <ctime>

#include "dashboard_form.h"
#include "diagnosis/diagnosis_report.h"
#include "screen_placement.h"

namespace rizazovoz {
namespace {

// Timer period in milliseconds: at 20 ms the doctor is ticked about fifty times a second.
constexpr int kTickMs = 20;

}  // namespace

TDiagnosisForm::TDiagnosisForm(TDashBoardForm& main, SetupMaker makeSetup, QWidget* parent)
    : QDialog(parent), main_(main), makeSetup_(std::move(makeSetup)) {
  setObjectName(QStringLiteral("DiagnosisForm"));
  setWindowTitle(QStringLiteral("Diagnose Connection"));
  resize(760, 440);

  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("StateLabel"));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("ReportMemo"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* copy = new QPushButton(QStringLiteral("&Copy report"), this);
  copy->setObjectName(QStringLiteral("CopyReportBtn"));
  runAgain_ = new QPushButton(QStringLiteral("&Run Again"), this);
  runAgain_->setObjectName(QStringLiteral("RunAgainBtn"));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("CloseBtn"));
  connect(copy, &QPushButton::clicked, this, &TDiagnosisForm::CopyReportBtnClick);
  connect(runAgain_, &QPushButton::clicked, this, &TDiagnosisForm::RunAgainBtnClick);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addStretch();
  buttons->addWidget(runAgain_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state_);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &TDiagnosisForm::Timer1Timer);
}

// Ends any run still in progress, so the dashboard's link is released before the form goes.
TDiagnosisForm::~TDiagnosisForm() { Stop(); }

void TDiagnosisForm::Present() {
  // The window is placed before Start, and Start does nothing while a run is under way, so
  // presenting again never restarts a run.
  PresentBeside(*this, parentWidget());
  Start();
}

void TDiagnosisForm::RunAgainBtnClick() { Start(); }

void TDiagnosisForm::CopyReportBtnClick() {
  // Copies the memo's whole text, heading included, at whatever point the run has reached.
  QApplication::clipboard()->setText(memo_->toPlainText());
}

void TDiagnosisForm::Start() {
  // Present and Run Again both come here, and this guard keeps them from starting overlapping
  // runs.
  if (stage_ != Stage::kIdle) return;
  memo_->clear();
  if (!main_.HoldLink(true)) {  // refused only while an ECU is connected
    Show(QStringLiteral("Connected to ECU %1: the connection works, there is nothing to "
                        "diagnose.")
             .arg(QString::fromStdString(main_.session().identityText())));
    return;
  }
  setup_ = makeSetup_();
  // A non-empty error ends the attempt here. The hold is given back directly because stage_ is
  // still idle, and Stop would return without releasing it.
  if (!setup_->error.empty()) {
    Show(QStringLiteral("Nothing to diagnose: %1.").arg(QString::fromStdString(setup_->error)));
    setup_.reset();
    main_.HoldLink(false);
    return;
  }
  // The heading is fixed once per run with the start time, so every tick of the run repeats the
  // same heading.
  heading_ = QString::fromStdString(DiagnosisHeading(*setup_, std::time(nullptr)));
  stage_ = Stage::kWaitingForLink;
  // Run Again stays disabled until Stop enables it again.
  runAgain_->setEnabled(false);
  Show(QStringLiteral("Waiting for the link to close..."));
  timer_->start();
}

void TDiagnosisForm::Timer1Timer() {
  if (stage_ == Stage::kWaitingForLink) {
    // Polls on each tick until the dashboard reports its link closed; only then is the doctor
    // built from the setup's options and devices.
    if (main_.LinkOpen()) return;
    doctor_ = std::make_unique<ConnectionDoctor>(setup_->options, *setup_->devices);
    stage_ = Stage::kRunning;
  }
  // Falls through from the waiting stage, so the doctor gets its first tick on the same timer tick
  // that created it.
  if (stage_ != Stage::kRunning) return;
  const bool done = doctor_->Tick(std::chrono::steady_clock::now());
  const std::vector<CheckResult>& results = doctor_->results();
  // The report is rebuilt from all results on each tick, so checks decided since the last tick
  // appear at once.
  memo_->setPlainText(heading_ + QLatin1Char('\n') + QString::fromStdString(ReportText(results)));
  if (!done) {
    // Finds the first pending check, stopping at the last entry if none is pending. For example,
    // verdicts decided, decided, pending give index 2, shown as "Checking 3 of N".
    std::size_t check = 0;
    while (check + 1 < results.size() && results[check].verdict != Verdict::kPending) ++check;
    Show(QStringLiteral("Checking %1 of %2: %3...")
             .arg(check + 1)
             .arg(ConnectionDoctor::kCheckCount)
             .arg(QString::fromStdString(results[check].title)));
    return;
  }
  Show(NothingWrong(results) ? QStringLiteral("Done: nothing wrong found.")
                             : QStringLiteral("Done: something needs mending; see the Fix lines."));
  // Stop comes after the final message, so the status keeps showing the Done text.
  Stop();
}

void TDiagnosisForm::Show(const QString& state) { state_->setText(state); }

void TDiagnosisForm::Stop() {
  // Idle means nothing is held, so a second Stop, or the destructor after a finished run, does
  // nothing.
  if (stage_ == Stage::kIdle) return;
  timer_->stop();
  doctor_.reset();  // closes the interface if the run was cut short
  setup_.reset();
  // The link is given back only after the doctor and setup are gone.
  main_.HoldLink(false);
  stage_ = Stage::kIdle;
  runAgain_->setEnabled(true);
}

void TDiagnosisForm::hideEvent(QHideEvent* event) {
  // Hiding mid-run, including through the Close button, cuts the run short. The message is set
  // after Stop so the status explains why the report is incomplete.
  if (stage_ != Stage::kIdle) {
    Stop();
    Show(QStringLiteral("Stopped before the end."));
  }
  QDialog::hideEvent(event);
}

}  // namespace rizazovoz
