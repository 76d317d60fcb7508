/*
 * Runs a window's refresh only while the window is shown. An event filter on the window starts the
 * timer and refreshes at once on Show, and stops the timer on Hide. Nothing runs until the refresh
 * is enabled.
 */
#include "shown_refresh.h"

#include <QEvent>

namespace rizazovoz {

ShownRefresh::ShownRefresh(QWidget& window, QTimer& timer, std::function<void()> refresh,
                           bool enabled)
    : QObject(&window),
      window_(window),
      timer_(timer),
      refresh_(std::move(refresh)),
      enabled_(enabled) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { refresh_(); });
  window_.installEventFilter(this);
  // A window that is already visible sends no further Show event, so its refresh starts here.
  if (window_.isVisible()) Resume();
}

void ShownRefresh::Enable() {
  enabled_ = true;
  if (window_.isVisible()) Resume();
}

void ShownRefresh::Resume() {
  if (!enabled_) return;
  refresh_();
  timer_.start();
}

bool ShownRefresh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Show) Resume();
    if (event->type() == QEvent::Hide) timer_.stop();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rizazovoz
