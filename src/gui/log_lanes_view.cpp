/*
 * Draws a time-aligned stack of channel lanes from a ready-made LanesPicture and turns mouse,
 * wheel and key input into requests for the owning window. PaintLanes does all the drawing, so the
 * widget's paint and any image export produce the same result. For each lane it draws the traces,
 * then the name and reading, the range, the time axis, the markers and finally the cursors.
 * LogLanesView keeps the last picture and the state of a drag in progress. It maps pixels to
 * seconds with the picture's from/to span over PlotWidth(), and emits signals instead of changing
 * the view range itself.
 */
#include "log_lanes_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace rizazovoz {
namespace {

const QColor kBackground(0x10, 0x10, 0x10);
const QColor kLaneLine(0x40, 0x40, 0x40);
// The two files' traces and the two cursors each get a colour of their own, so first and second,
// and A and B, can be told apart.
const QColor kFirstTrace(0x40, 0xC0, 0xFF);
const QColor kSecondTrace(0xFF, 0xA0, 0x20);
const QColor kCursor(0xFF, 0xFF, 0x60);
const QColor kSecondCursor(0xFF, 0x60, 0xFF);
const QColor kText(0xC0, 0xC0, 0xC0);
const QColor kMarker(0x60, 0xFF, 0x60);
constexpr int kMarkerReach = 4;  // pixels either side of a marker line that show its note

// A trace's pixel columns as vertical strokes from least to greatest, each joined to the
// next drawn column; columns without rows (zoomed in past the samples) are bridged.
void PaintTrace(QPainter& painter, const QRect& lane, const std::vector<PixelColumn>& columns,
                float low, float high, const QColor& colour) {
  // A flat or inverted range falls back to a span of 1, which avoids dividing by zero when high
  // equals low.
  const double span = high > low ? high - low : 1.0;
  // Maps a value into the lane with low at the bottom pixel and high at the top. For example, with
  // bottom 100, height 51, low 0 and high 10, the value 5 gives 100 - 0.5 * 50 = 75.
  const auto y = [&](float value) {
    return lane.bottom() - (static_cast<double>(value) - low) / span * (lane.height() - 1);
  };
  painter.setPen(QPen(colour, 1));
  // Holds the end of the last drawn column so that the next drawn column can connect to it.
  std::optional<QPointF> previous;
  for (std::size_t p = 0; p < columns.size(); ++p) {
    const PixelColumn& c = columns[p];
    // Empty columns are skipped without clearing previous, so the next column with rows is joined
    // straight to the last one and the gap is bridged.
    if (c.rows == 0 || c.extremes.empty()) continue;
    // Column p is drawn at the centre of pixel p of the lane.
    const double x = lane.left() + static_cast<double>(p) + 0.5;
    // The connector runs from the previous column's last value to this column's first value, so
    // the trace stays continuous between columns.
    if (previous) painter.drawLine(*previous, QPointF(x, y(c.first)));
    painter.drawLine(QPointF(x, y(c.extremes.min)), QPointF(x, y(c.extremes.max)));
    // The next connector starts where this column's data ends, not at its min or max.
    previous = QPointF(x, y(c.last));
  }
}

// The axis labels always show one decimal, so a 0.05 s view can repeat the same label.
QString SecondsText(double seconds) {
  return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
}

}  // namespace

void PaintLanes(QPainter& painter, const QRect& area, const LanesPicture& picture) {
  painter.fillRect(area, kBackground);
  // With no lanes, the lane loop body never runs, so the divisions by lanes never happen.
  const int lanes = static_cast<int>(picture.lanes.size());
  // The plot leaves kLeftMargin on the left and kAxisHeight at the bottom for the time labels.
  const QRect plot(area.left() + LogLanesView::kLeftMargin, area.top(),
                   area.width() - LogLanesView::kLeftMargin,
                   area.height() - LogLanesView::kAxisHeight);
  // A zero or reversed time span is drawn as 1 second wide rather than dividing by zero.
  const double span = picture.to > picture.from ? picture.to - picture.from : 1.0;
  const auto xOf = [&](double seconds) {
    return plot.left() + (seconds - picture.from) / span * plot.width();
  };
  // The band may have been dragged either way, so it is drawn from the smaller x over the absolute
  // width.
  if (picture.band) {
    const double a = xOf(picture.band->first), b = xOf(picture.band->second);
    painter.fillRect(QRectF(std::min(a, b), plot.top(), std::abs(b - a), plot.height()),
                     QColor(0x50, 0x50, 0x80));
  }
  const QFontMetrics metrics = painter.fontMetrics();
  for (int i = 0; i < lanes; ++i) {
    const LanePicture& lane = picture.lanes[static_cast<std::size_t>(i)];
    // Lanes split the plot height evenly using integer arithmetic. For example, a height of 300
    // with 4 lanes puts lane 1 from 75 to 150, and rounding never leaves a gap between lanes.
    const int top = plot.top() + plot.height() * i / lanes;
    const int bottom = plot.top() + plot.height() * (i + 1) / lanes;
    // The trace box is inset 2 px at top and bottom so traces do not touch the separator lines.
    const QRect box(plot.left(), top + 2, plot.width(), bottom - top - 4);
    painter.setPen(kLaneLine);
    painter.drawLine(plot.left(), bottom - 1, plot.right(), bottom - 1);
    // The second file is painted first, so the first file's trace lies on top where they overlap.
    PaintTrace(painter, box, lane.second, lane.low, lane.high, kSecondTrace);
    PaintTrace(painter, box, lane.first, lane.low, lane.high, kFirstTrace);
    // The name and readings on a backing of their own, readable over traces and cursors.
    const QString title = lane.name + QStringLiteral("  ") + lane.reading;
    painter.fillRect(
        QRect(box.left() + 2, box.top(), metrics.horizontalAdvance(title) + 4, metrics.height()),
        QColor(0x10, 0x10, 0x10, 0xC0));
    painter.setPen(kText);
    painter.drawText(box.left() + 4, box.top() + metrics.ascent(), title);
    // The lane's high value is right-aligned at the top and its low value at the bottom, matching
    // the y mapping used by PaintTrace.
    painter.drawText(box.right() - metrics.horizontalAdvance(QString::number(lane.high)) - 4,
                     box.top() + metrics.ascent(), QString::number(lane.high));
    painter.drawText(box.right() - metrics.horizontalAdvance(QString::number(lane.low)) - 4,
                     box.bottom(), QString::number(lane.low));
  }
  // The time axis: five labels from edge to edge.
  painter.setPen(kText);
  // The labels sit just under the plot, inside the kAxisHeight strip.
  const int axisY = plot.bottom() + metrics.ascent() + 3;
  for (int k = 0; k <= 4; ++k) {
    const double seconds = picture.from + span * k / 4;
    const QString text = SecondsText(seconds);
    // Each label is shifted left by k/4 of its own width, so the first label starts at the left
    // edge, the middle one is centred and the last one ends at the right edge.
    const double x = xOf(seconds) - metrics.horizontalAdvance(text) * k / 4.0;
    painter.drawText(QPointF(x, axisY), text);
  }
  // Markers: a line through every lane and the note at its top, cut short before the next.
  for (std::size_t m = 0; m < picture.markers.size(); ++m) {
    const MarkerPicture& marker = picture.markers[m];
    const double x = xOf(marker.seconds);
    // Markers outside the visible time range are skipped entirely, both the line and the label.
    if (x < plot.left() || x > plot.right()) continue;
    painter.setPen(QPen(kMarker, 1, Qt::DotLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    // A marker with no note still gets a fixed glyph as its flag, so it can be seen.
    const QString flag = marker.note.isEmpty() ? QStringLiteral("\u25BC") : marker.note;
    // The label may use the space up to 6 px before the next marker, or up to 4 px before the
    // plot's edge for the last one. For example, markers at x 100 and 140 leave 34 px. This relies
    // on the markers being in time order.
    const double room = m + 1 < picture.markers.size() ? xOf(picture.markers[m + 1].seconds) - x - 6
                                                       : plot.right() - x - 4;
    const QString shown = metrics.elidedText(flag, Qt::ElideRight,
                                             std::max(metrics.height(), static_cast<int>(room)));
    const QRectF label(x + 2, plot.bottom() - metrics.height() - 2,
                       metrics.horizontalAdvance(shown) + 4, metrics.height());
    painter.fillRect(label, QColor(0x10, 0x10, 0x10, 0xC0));
    painter.setPen(kMarker);
    painter.drawText(label, Qt::AlignCenter, shown);
  }
  // Cursor A is drawn before cursor B, so B lies on top when both sit at the same time.
  for (const auto& [at, colour] :
       {std::pair{picture.cursor, kCursor}, std::pair{picture.secondCursor, kSecondCursor}}) {
    if (!at) continue;
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    const double x = xOf(*at);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
}

// Strong focus lets the arrow, zoom and Home keys reach this widget. The opaque-paint flag is
// correct because PaintLanes fills the whole area with the background first.
LogLanesView::LogLanesView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LogLanes"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture is taken by value and moved in. update() only schedules a repaint, so several calls
// in a row paint once.
void LogLanesView::SetPicture(LanesPicture picture) {
  picture_ = std::move(picture);
  update();
}

// This is the inverse of XOf. Both use PlotWidth(), the width the picture's columns were built
// for.
double LogLanesView::SecondsAt(double x) const {
  return picture_.from + (x - kLeftMargin) / PlotWidth() * (picture_.to - picture_.from);
}

double LogLanesView::XOf(double seconds) const {
  return kLeftMargin + (seconds - picture_.from) / (picture_.to - picture_.from) * PlotWidth();
}

void LogLanesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintLanes(painter, rect(), picture_);
}

void LogLanesView::wheelEvent(QWheelEvent* event) {
  // One standard wheel notch is 120 units. Integer division drops smaller partial deltas, so a
  // fine scroll below one notch does nothing.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  // Each notch scales the span by 0.8 around the time under the mouse. Two notches back give
  // 0.8^-2 = 1.5625, which zooms out.
  emit zoomRequested(SecondsAt(event->position().x()), std::pow(0.8, steps));
  event->accept();
}

// Left: drag to pan, click for the cursor; Shift: a rubber band to zoom to; Ctrl: drag the
// second file along the time axis. Right click: the second cursor.
void LogLanesView::mousePressEvent(QMouseEvent* event) {
  // The press point and x are kept so that moves can report deltas and release can tell a click
  // from a drag.
  pressAt_ = event->position().toPoint();
  lastX_ = event->position().x();
  moved_ = false;
  // A right click only places cursor B. Setting drag_ to kNone makes the following moves and the
  // release ignore it.
  if (event->button() == Qt::RightButton) {
    emit cursorPlaced(SecondsAt(event->position().x()), true);
    drag_ = Drag::kNone;
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const Qt::KeyboardModifiers keys = event->modifiers();
  // Shift takes precedence over Ctrl when both are held.
  drag_ = (keys & Qt::ShiftModifier)     ? Drag::kBand
          : (keys & Qt::ControlModifier) ? Drag::kShift
                                         : Drag::kPan;
}

void LogLanesView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::kNone) return;
  const double x = event->position().x();
  // Once the mouse strays more than 3 px from the press point, the gesture counts as a drag and
  // will not place a cursor on release.
  if (std::abs(event->position().toPoint().x() - pressAt_.x()) > 3) moved_ = true;
  const double secondsPerPixel = (picture_.to - picture_.from) / PlotWidth();
  // The delta is negated so the content follows the mouse. For example, moving 10 px right at 0.01
  // s per pixel pans the view by -0.1 s.
  if (drag_ == Drag::kPan) emit panRequested(-(x - lastX_) * secondsPerPixel);
  if (drag_ == Drag::kShift) emit secondFileDragged((x - lastX_) * secondsPerPixel);
  // The band always runs from the press point to the current x, not from the last move.
  if (drag_ == Drag::kBand) emit bandMoved(SecondsAt(pressAt_.x()), SecondsAt(x));
  lastX_ = x;
}

void LogLanesView::mouseReleaseEvent(QMouseEvent* event) {
  // The drag is cleared whatever the outcome, so later moves without a press do nothing.
  const Drag drag = std::exchange(drag_, Drag::kNone);
  const double x = event->position().x();
  // A band released after real movement chooses the range, ordered from the smaller x to the
  // larger.
  if (drag == Drag::kBand && moved_) {
    emit rangeChosen(SecondsAt(std::min<double>(pressAt_.x(), x)),
                     SecondsAt(std::max<double>(pressAt_.x(), x)));
  } else if (drag != Drag::kNone && !moved_) {
    emit cursorPlaced(SecondsAt(x), false);
  }
}

// Left and Right pan by a tenth of the span. The zoom keys halve or double the span around cursor
// A, or around the middle of the view when A is not set.
void LogLanesView::keyPressEvent(QKeyEvent* event) {
  const double span = picture_.to - picture_.from;
  const double middle = (picture_.from + picture_.to) / 2;
  switch (event->key()) {
    case Qt::Key_Left:
      emit panRequested(-span / 10);
      break;
    case Qt::Key_Right:
      emit panRequested(span / 10);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Up:
      emit zoomRequested(picture_.cursor.value_or(middle), 0.5);
      break;
    case Qt::Key_Minus:
    case Qt::Key_Down:
      emit zoomRequested(picture_.cursor.value_or(middle), 2.0);
      break;
    case Qt::Key_Home:
      emit fitRequested();
      break;
    default:
      // Keys not handled here go to QWidget and return before accept(), so they can travel on to
      // the parent.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

// The window listens for this to rebuild the picture for the new PlotWidth().
void LogLanesView::resizeEvent(QResizeEvent*) { emit resized(); }

bool LogLanesView::event(QEvent* event) {
  // Only tool-tip events are handled here; every other event goes to QWidget as normal.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  QStringList notes;
  for (const MarkerPicture& marker : picture_.markers) {
    // A marker counts if its line is within kMarkerReach pixels either side of the mouse, and all
    // such markers are listed.
    if (std::abs(XOf(marker.seconds) - help->pos().x()) > kMarkerReach) continue;
    notes << QStringLiteral("Marker at %1 s%2")
                 .arg(marker.seconds, 0, 'f', 1)
                 .arg(marker.note.isEmpty() ? QString() : QStringLiteral(": ") + marker.note);
  }
  // With no marker near, any shown tip is hidden and the event is ignored. True is still returned
  // so QWidget adds no tip of its own.
  if (notes.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), notes.join('\n'), this);
  }
  return true;
}

}  // namespace rizazovoz
