#pragma once
// A scroll area that asks for the whole of its content: at its natural size nothing scrolls,
// and only a smaller window (a small screen) brings the scroll bars. A plain QScrollArea asks
// for at most 36 by 24 lines of text, whatever it holds.
#include <QScrollArea>

namespace rizazovoz {

class NaturalScrollArea final : public QScrollArea {
 public:
  explicit NaturalScrollArea(QWidget* parent = nullptr) : QScrollArea(parent) {}

  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget() != nullptr ? widget()->size() + QSize(frame, frame) : QScrollArea::sizeHint();
  }
};

}  // namespace rizazovoz
