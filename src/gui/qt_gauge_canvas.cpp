/*
 * Implements the dial's drawing calls on a borrowed QPainter and keeps its own pen, brush colour,
 * font, font colour and current point between calls. Setters only record state. Shape calls push
 * the pen and brush to the painter through applyShapeTools. Text and line calls set the painter's
 * pen themselves, so one kind of call never draws with tools left by the other. Text that
 * NumberGlyphs covers is drawn from glyphs got for the current font, colour and pixel ratio; other
 * text is laid out with QFontMetrics.
 */
#include "qt_gauge_canvas.h"

#include <QFontMetrics>
#include <QRectF>
#include <QString>

#include "font_cells.h"
#include "number_glyphs.h"

namespace rizazovoz {
namespace {

QRect toQRect(const GaugeRect& r) {
  // QRect takes a width and height, not edges: left 10 and right 30 give a width of 20.
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Outlined shapes keep their whole outline inside the box, so a rim drawn on the control's
// edge is not cut in half by the control's bounds.
QRectF outlineBox(const GaugeRect& r, int penWidth) {
  // The stroke is centred on the path, so half the pen width comes off each side. A 3-pixel pen
  // gives an inset of 1.5 and a box 3 pixels narrower and shorter.
  const double inset = penWidth / 2.0;
  return QRectF(r.left + inset, r.top + inset, (r.right - r.left) - penWidth,
                (r.bottom - r.top) - penWidth);
}

QString toQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Only the low 24 bits are kept as red, green and blue. Anything in the top byte is dropped, so
// the colour is always opaque.
QColor toQColor(GaugeColor color) { return QColor::fromRgb(color.rgb & 0xFFFFFFu); }

// Starts with a one-pixel black pen, a white brush and black text in the default font. The current
// point starts at (0,0).
QtGaugeCanvas::QtGaugeCanvas(QPainter& painter)
    : painter_(painter),
      pen_(Qt::black, 1),
      brushColor_(Qt::white),
      fontColor_(Qt::black),
      font_(defaultCanvasFont()) {
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  pen_.setCapStyle(Qt::RoundCap);
}

void QtGaugeCanvas::setPen(GaugeColor color, int width) {
  pen_.setColor(toQColor(color));
  // A width of 0 or less becomes 1, so outlineBox always insets by at least half a pixel.
  pen_.setWidth(width < 1 ? 1 : width);
}

void QtGaugeCanvas::setBrush(GaugeColor color) { brushColor_ = toQColor(color); }

void QtGaugeCanvas::setFont(GaugeColor color, std::optional<int> cellHeight) {
  fontColor_ = toQColor(color);
  // A dial too small for legible digits gets a one-pixel font: the text is lost, not the paint.
  font_ = cellHeight ? fontWithCellHeight(*cellHeight) : defaultCanvasFont();
}

// Needed before each shape because textOut and lineTo leave their own pen on the painter.
void QtGaugeCanvas::applyShapeTools() {
  painter_.setPen(pen_);
  painter_.setBrush(QBrush(brushColor_));
}

// Fills with the brush colour only. The pen is neither used nor pushed to the painter.
void QtGaugeCanvas::fillRect(const GaugeRect& rect) {
  painter_.fillRect(toQRect(rect), brushColor_);
}

void QtGaugeCanvas::ellipse(const GaugeRect& box) {
  applyShapeTools();
  painter_.drawEllipse(outlineBox(box, pen_.width()));
}

void QtGaugeCanvas::pie(const GaugeRect& box, GaugePoint start, GaugePoint end) {
  applyShapeTools();
  const PieSweep sweep = pieSweep(box, start, end);
  const QRectF bounds = outlineBox(box, pen_.width());
  // A sweep of a full turn or more is drawn as a whole ellipse.
  if (sweep.spanDegrees >= 360.0) {
    painter_.drawEllipse(bounds);
    return;
  }
  // QPainter takes angles in sixteenths of a degree, so a start of 90 and a span of 45.5 become
  // 1440 and 728.
  painter_.drawPie(bounds, static_cast<int>(sweep.startDegrees * 16),
                   static_cast<int>(sweep.spanDegrees * 16));
}

void QtGaugeCanvas::roundRect(const GaugeRect& rect, int cornerWidth, int cornerHeight) {
  applyShapeTools();
  // The corner sizes are the full ellipse sizes and Qt wants radii, so 10 by 6 becomes radii of 5
  // and 3.
  painter_.drawRoundedRect(outlineBox(rect, pen_.width()), cornerWidth / 2.0, cornerHeight / 2.0,
                           Qt::AbsoluteSize);
}

void QtGaugeCanvas::moveTo(GaugePoint point) { position_ = QPoint(point.x, point.y); }

void QtGaugeCanvas::lineTo(GaugePoint point) {
  const QPoint to(point.x, point.y);
  painter_.setPen(pen_);
  // Draws from the point left by the last moveTo or lineTo and then advances it, so successive
  // calls make one connected line.
  painter_.drawLine(position_, to);
  position_ = to;
}

void QtGaugeCanvas::textOut(GaugePoint topLeft, const std::string& text) {
  // Empty text draws nothing, not even its background cell.
  if (text.empty()) return;
  const QString qtext = toQString(text);
  // The read-out's number, drawn on every new value, comes from kept glyphs; the title is
  // laid out as text.
  if (NumberGlyphs::Covers(qtext)) {
    const NumberGlyphs& glyphs = keptGlyphs();
    // The cell is the glyphs' rounded width by their whole height. It is filled with the brush
    // colour before the glyphs are drawn.
    const QRect cell(topLeft.x, topLeft.y, qRound(glyphs.width(qtext)), glyphs.wholeHeight());
    painter_.fillRect(cell, brushColor_);
    glyphs.draw(painter_, cell.topLeft(), qtext);
    return;
  }
  const QFontMetrics metrics(font_);
  const QRect cell(topLeft.x, topLeft.y, metrics.horizontalAdvance(qtext), metrics.height());
  painter_.fillRect(cell, brushColor_);
  painter_.setFont(font_);
  painter_.setPen(fontColor_);
  painter_.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qtext);
}

// Measures along the same two paths as textOut, so a size taken from here matches the cell that
// textOut fills.
GaugeSize QtGaugeCanvas::textExtent(const std::string& text) {
  const QString qtext = toQString(text);
  if (NumberGlyphs::Covers(qtext)) {
    const NumberGlyphs& glyphs = keptGlyphs();
    return {qRound(glyphs.width(qtext)), glyphs.wholeHeight()};
  }
  const QFontMetrics metrics(font_);
  return {metrics.horizontalAdvance(qtext), metrics.height()};
}

const NumberGlyphs& QtGaugeCanvas::keptGlyphs() const {
  // The glyph set follows the current font, the font colour and the device's pixel ratio.
  return NumberGlyphs::Of(font_, fontColor_, painter_.device()->devicePixelRatio());
}

}  // namespace rizazovoz
