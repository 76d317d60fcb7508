/*
 * Paints a label's number from cached glyphs when nothing but plain, covered text is asked of it,
 * and leaves every other case to QLabel. The glyph run is placed by the label's alignment within
 * its contents less its margin, using the glyphs' own width and height.
 */
#include "number_label.h"

#include <QPaintEvent>
#include <QPainter>

#include "number_glyphs.h"

namespace rizazovoz {

NumberLabel::NumberLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
}

// Each test rules out something the glyphs cannot draw: no text, a disabled look, a pixmap, a
// frame, an indent, wrapping, markup, right-to-left layout or an uncovered character.
bool NumberLabel::paintsFromGlyphs(const QString& shown) const {
  return !shown.isEmpty() && isEnabled() && pixmap().isNull() && frameWidth() == 0 &&
         indent() <= 0 && !wordWrap() && textFormat() == Qt::PlainText &&
         layoutDirection() == Qt::LeftToRight && NumberGlyphs::Covers(shown);
}

void NumberLabel::paintEvent(QPaintEvent* event) {
  const QString shown = text();
  const bool ownBackground = testAttribute(Qt::WA_OpaquePaintEvent);
  if (!paintsFromGlyphs(shown)) {
    if (ownBackground) QPainter(this).fillRect(event->rect(), palette().brush(backgroundRole()));
    QLabel::paintEvent(event);
    return;
  }
  const NumberGlyphs& glyphs =
      NumberGlyphs::Of(font(), palette().color(foregroundRole()), devicePixelRatioF());
  const QRectF area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const qreal width = glyphs.width(shown);
  const Qt::Alignment align = alignment();
  qreal x = area.left();
  if (align & Qt::AlignRight) x = area.right() + 1 - width;
  // Tested after AlignRight, centring wins when both flags are set.
  if (align & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  qreal y = area.top();
  if (align & Qt::AlignBottom) y = area.bottom() + 1 - glyphs.height();
  if (align & Qt::AlignVCenter) y = area.top() + (area.height() - glyphs.height()) / 2;
  QPainter painter(this);
  if (ownBackground) painter.fillRect(event->rect(), palette().brush(backgroundRole()));
  glyphs.draw(painter, QPointF(x, y), shown);
}

}  // namespace rizazovoz
