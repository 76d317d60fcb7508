#include "fit_to_screen.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "screen_placement.h"

namespace rizazovoz {

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setObjectName(content->objectName() + QStringLiteral("Scroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setWidget(content);
  // Where the window is wider than the content (a status bar's panels), the content's
  // background goes on to the edge.
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Window, content->palette().color(QPalette::Window));
  viewport()->setPalette(palette);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
}

QSize FittingScrollArea::sizeHint() const {
  const int frame = 2 * frameWidth();
  return widget()->size() + QSize(frame, frame);
}

void FittingScrollArea::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void FitWithin(QWidget& window, const QRect& room, const QMargins& frame) {
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (QLayout* layout = window.layout()) layout->activate();
  const QSize natural = window.sizeHint();
  const QSize space = room.size().shrunkBy(frame);
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  QSize size = natural;
  if (size.height() > space.height()) {
    size.setHeight(space.height());
    size.rwidth() += bar;  // the vertical scroll bar, so that no horizontal one is needed
  }
  if (size.width() > space.width()) {
    size.setWidth(space.width());
    size.setHeight(std::min(size.height() + bar, space.height()));
  }
  // Never larger than the content asks: a larger window would only show empty space.
  window.setMaximumSize(size.expandedTo(natural));
  window.resize(size);
}

void FitToScreen(QWidget& window, const QWidget* anchor) {
  const bool anchored = anchor != nullptr && anchor->isVisible();
  const QScreen* screen = anchored ? anchor->screen() : window.screen();
  if (screen == nullptr) return;
  FitWithin(window, screen->availableGeometry(), FrameMargins(anchored ? *anchor : window));
}

}  // namespace rizazovoz
