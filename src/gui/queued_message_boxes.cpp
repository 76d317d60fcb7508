/*
 * Queues texts, each with an optional window to centre on, and opens them one at a time as modal
 * information boxes from zero-delay timer calls.
 */
#include "queued_message_boxes.h"

#include <QMessageBox>
#include <QTimer>
#include <utility>

namespace rizazovoz {

QueuedMessageBoxes::QueuedMessageBoxes(QWidget* owner, QString caption)
    : QObject(owner), owner_(owner), caption_(std::move(caption)) {}

void QueuedMessageBoxes::showMessage(const std::string& text) {
  post(QString::fromStdString(text));
}

void QueuedMessageBoxes::post(const QString& text, QWidget* over) {
  pending_.push_back({text, over});
  // One queued call per message: each opens the oldest box still waiting.
  QTimer::singleShot(0, this, &QueuedMessageBoxes::showNext);
}

void QueuedMessageBoxes::showNext() {
  if (pending_.empty()) return;
  // Taken off the queue before exec, so a showNext reached inside this box's loop opens the next
  // message.
  const Message message = std::move(pending_.front());
  pending_.pop_front();
  // A window that has been deleted or hidden falls back to the owner.
  QWidget* parent = message.over && message.over->isVisible() ? message.over.data() : owner_;
  QMessageBox box(QMessageBox::Information, caption_, message.text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.exec();
}

}  // namespace rizazovoz
