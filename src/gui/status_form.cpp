/*
 * Builds the status flag window: a fixed grid of 40 rows and two columns on a black box,
 * read-only, holding flag names and their states. A 100 ms timer fills it, and ShownRefresh runs
 * that timer only after SetIdentity has handed an identity to the report and enabled it, and only
 * while the window is shown. The report decides which rows there are and what each one says.
 */
#include "status_form.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStatusBar>

#include "screen_placement.h"
#include "shown_refresh.h"

namespace rizazovoz {
namespace {

constexpr int kRows = 40;

}  // namespace

TStatusForm::TStatusForm(const LiveValues& values, QWidget* parent)
    : QMainWindow(parent, Qt::Window), values_(values) {
  setObjectName(QStringLiteral("StatusForm"));
  setWindowTitle(QStringLiteral("RizazOvoz Status Flag Viewer"));
  auto* box = new QGroupBox(QStringLiteral("Current Status"), this);
  box->setObjectName(QStringLiteral("StatusGB"));
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  box->setPalette(palette);
  grid_ = new QTableWidget(kRows, 2, box);
  grid_->setObjectName(QStringLiteral("StatusSG"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 300);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < kRows; ++row) {
    // Every cell gets its item here, so the refresh can call item(row, column)->setText without a
    // null check.
    for (int column = 0; column < 2; ++column) grid_->setItem(row, column, new QTableWidgetItem);
  }
  setCentralWidget(box);
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(bar);
  resize(460, 420);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("StatusTimer"));
  timer_->setInterval(100);
  // From the first identity on, while shown.
  refresh_ = new ShownRefresh(*this, *timer_, [this] { StatusTimerTimer(); }, false);
}

void TStatusForm::SetIdentity(std::string_view identity) {
  report_.SetIdentity(identity);
  refresh_->Enable();
}

void TStatusForm::Present() {
  PresentBeside(*this, parentWidget());
}

void TStatusForm::StatusTimerTimer() {
  // Rows below the last one are left as an earlier ECU wrote them: the grid is never
  // cleared.
  int row = 0;
  for (const StatusRow& flag : report_.Rows(values_.statusFlags)) {
    // Rows the report gives beyond the 40th are dropped and never shown.
    if (row >= kRows) break;
    grid_->item(row, 0)->setText(QString::fromStdString(flag.name));
    grid_->item(row, 1)->setText(QString::fromStdString(flag.state));
    ++row;
  }
}

void TStatusForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const QSize client = centralWidget()->size();
  // Sets the grid inside the box's frame and caption. std::max stops a tiny window from giving a
  // negative size: a client 10 wide gives a width of 0, not -5.
  grid_->setGeometry(8, 20, std::max(0, client.width() - 15), std::max(0, client.height() - 45));
}

}  // namespace rizazovoz
