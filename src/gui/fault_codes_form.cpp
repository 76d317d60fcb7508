/*
 * Shows the ECU's current and stored fault codes in two read-only lists, side by side. After
 * SetIdentity gives the report the ECU's identity and enables the refresh, a 100 ms timer managed
 * by ShownRefresh calls Timer1Timer. Timer1Timer rebuilds both texts from the shared live fault
 * flags and writes each list only when its text has changed.
 */
#include "fault_codes_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "screen_placement.h"
#include "shown_refresh.h"

namespace rizazovoz {
namespace {

// Builds a captioned group box holding a read-only list, appends the box to the parent's layout
// and returns the list. The parent must already have a layout.
QPlainTextEdit* addList(QWidget* parent, const char* boxName, const char* caption,
                        const char* memoName) {
  auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(boxName));
  auto* memo = new QPlainTextEdit(box);
  memo->setObjectName(QString::fromLatin1(memoName));
  memo->setReadOnly(true);  // still selectable, so the codes can be copied
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  memo->setPalette(palette);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(memo);
  parent->layout()->addWidget(box);
  return memo;
}

void ShowText(QPlainTextEdit* memo, const std::string& text) {
  // Set only when it changed, so that a selection or the scroll position survives the
  // refresh.
  const QString shown = QString::fromStdString(text);
  if (memo->toPlainText() != shown) memo->setPlainText(shown);
}

}  // namespace

TFaultCodesForm::TFaultCodesForm(const LiveValues& values, QWidget* parent)
    : QMainWindow(parent, Qt::Window), values_(values) {
  setObjectName(QStringLiteral("FaultCodesForm"));
  setWindowTitle(QStringLiteral("Rizazovoz Fault Code Viewer"));
  resize(640, 420);
  auto* area = new QWidget(this);
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  area->setPalette(palette);
  // The layout is parented to area and has to exist before addList runs; the boxes sit left to
  // right in the order they are added.
  new QHBoxLayout(area);
  current_ = addList(area, "GroupBox1", "Current", "CFMemo");
  stored_ = addList(area, "GroupBox2", "History", "SFMemo");
  setCentralWidget(area);

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(100);
  // From the first identity on, while shown.
  refresh_ = new ShownRefresh(*this, *timer_, [this] { Timer1Timer(); }, false);
}

void TFaultCodesForm::SetIdentity(std::string_view identity) {
  report_.SetIdentity(identity);
  // Enable comes after the identity is set, so the first refresh already has the ECU's texts.
  refresh_->Enable();
}

void TFaultCodesForm::Present() {
  PresentBeside(*this, parentWidget());
}

void TFaultCodesForm::Timer1Timer() {
  // Both lists read the same flags field, and the report splits it into current and stored texts.
  ShowText(current_, report_.CurrentText(values_.faultFlags));
  ShowText(stored_, report_.StoredText(values_.faultFlags));
}

}  // namespace rizazovoz
