#pragma once
// Windows whose client area has a fixed layout, on screens too small for it: the area sits in
// a scroll area exactly its size, so that where the screen has room the window looks as laid
// out, and where it has not the window is cut to the screen and scrolls.
#include <QMargins>
#include <QRect>
#include <QScrollArea>

namespace rizazovoz {

class FittingScrollArea final : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `content`, which has a fixed size.
  FittingScrollArea(QWidget* content, QWidget* parent);
  // The whole content: the window is as large as that wherever it can be.
  QSize sizeHint() const override;

 protected:
  // Keys go on to the window, as they would without the scroll area (the data viewer turns
  // its pages with Page Up and Page Down); the wheel and the bars scroll.
  void keyPressEvent(QKeyEvent* event) override;
};

// Sizes `window` so that it, with `frame` around it, fits in `room`: its natural size where
// that fits, else cut to the room, with space for the scroll bar the cut then needs.
void FitWithin(QWidget& window, const QRect& room, const QMargins& frame);

// Before a hidden window is shown: fits it within the usable area of the screen `anchor` is
// on (the window's own screen when there is no anchor shown).
void FitToScreen(QWidget& window, const QWidget* anchor);

}  // namespace rizazovoz
