#include "screen_placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QRect>
#include <QScreen>

namespace rizazovoz {
namespace {

// A window's frame before the window manager has drawn one: a title bar and thin borders.
constexpr QMargins kAssumedFrame{4, 28, 4, 4};
const char* const kPlacedProperty = "rizazovozPlaced";

ScreenRect ToScreenRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The frame around the client area: the window's own once shown, else its parent's or the
// anchor's, else an assumed one.
QMargins FrameOf(const QWidget& window, const QWidget* like = nullptr) {
  for (const QWidget* shown : {&window, like}) {
    if (shown != nullptr && shown->isVisible()) {
      const QRect frame = shown->frameGeometry();
      const QRect client = shown->geometry();
      return {client.left() - frame.left(), client.top() - frame.top(),
              frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
  }
  return kAssumedFrame;
}

// Puts the client area at `clientTopLeft`. The native window is made first: a window manager
// then places the client area, not the frame, at the position, as for a window already shown.
void MoveClientTo(QWidget& window, const QPoint& clientTopLeft) {
  (void)window.winId();
  window.move(clientTopLeft);
}

QSize SizeOf(QWidget& window) {
  // A window that takes its size from its layout has it only once the layout has run.
  if (QLayout* layout = window.layout()) layout->activate();
  const QSize size = window.size();
  return size.isValid() && !size.isEmpty() ? size : window.sizeHint();
}

}  // namespace

std::vector<ScreenRect> UsableScreens() {
  std::vector<ScreenRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(ToScreenRect(screen->availableGeometry()));
  }
  return screens;
}

QRect UsableAreaAt(const QPoint& point) {
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget& window) { return FrameOf(window); }

void RestoreWindowPosition(QWidget& window, int left, int top) {
  const QMargins frame = FrameOf(window);
  const QRect client(QPoint(left, top), SizeOf(window));
  const ScreenRect placed =
      KeepOnScreen(ToScreenRect(client.marginsAdded(frame)), UsableScreens());
  MoveClientTo(window, QPoint(placed.x + frame.left(), placed.y + frame.top()));
}

QPoint StoredWindowPosition(const QWidget& window) { return window.geometry().topLeft(); }

void KeepPlacement(QWidget& window) { window.setProperty(kPlacedProperty, true); }

void PresentBeside(QWidget& window, const QWidget* anchor) {
  if (!window.isVisible()) {
    const QMargins frame = FrameOf(window, anchor);
    const QRect client(window.geometry().topLeft(), SizeOf(window));
    const ScreenRect wanted = ToScreenRect(client.marginsAdded(frame));
    const bool besideAnchor =
        anchor != nullptr && anchor->isVisible() && !window.property(kPlacedProperty).toBool();
    const ScreenRect placed =
        besideAnchor ? PlaceBeside(wanted, ToScreenRect(anchor->frameGeometry()), UsableScreens())
                     : KeepOnScreen(wanted, UsableScreens());
    // A window shown again where it was is not moved: a window manager may take a position
    // set on a window it mapped before for its frame's, and shift it by the title bar.
    if (!(placed == wanted)) {
      MoveClientTo(window, QPoint(placed.x + frame.left(), placed.y + frame.top()));
    }
    KeepPlacement(window);
  }
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace rizazovoz
