#include "logger_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace rizazovoz {
namespace {

QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Pixels around a point that its line, joins and caps may touch (pen width 2 and a step to
// the neighbouring point, with room to spare).
constexpr int kReach = 2 * GraphModel::kStepSize + kTracePenWidth;

}  // namespace

LoggerGraph::LoggerGraph(std::uint32_t traceColour, QWidget* parent)
    : QWidget(parent), colour_(traceColour) {
  setFixedSize(GraphModel::kWidth, GraphModel::kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_ = QImage(size(), QImage::Format_RGB32);
  PaintOnCanvas(picture_, rect());
  repaint_ = new FrameGate([this] { update(); }, this);
}

void LoggerGraph::Show(const GraphModel& model) {
  Picture next;
  next.trace = model.Trace(colour_);
  next.rows.assign(next.trace.size(), 0.0);
  for (std::size_t i = 0; i < next.trace.size(); ++i) {
    if (next.trace[i]) next.rows[i] = model.RowOf(*next.trace[i]);
  }
  next.gridSize = model.GridSize();
  next.gridPhase = model.GridPhase();
  next.stepSize = model.StepSize();

  const std::optional<int> steps = StepsScrolled(picture_, next);
  const int pixels = steps ? *steps * next.stepSize : 0;
  if (!steps || pixels + 2 * kReach >= width()) {
    PaintOnCanvas(next, rect());
  } else if (pixels > 0) {
    // The newest points appear at the right edge, and the oldest leave at the left one.
    origin_ = (origin_ + pixels) % width();
    PaintOnCanvas(next, QRect(width() - pixels - kReach, 0, pixels + kReach, height()));
    PaintOnCanvas(next, QRect(0, 0, kReach, height()));
  }
  picture_ = std::move(next);
  repaint_->Request();
}

template <typename Action>
void LoggerGraph::ForEachCanvasPiece(const QRect& area, Action action) const {
  // Widget column x is canvas column (origin_ + x) mod width: an area of the widget is one
  // piece of the canvas, or two when it runs past the canvas's right edge.
  const int w = width();
  const int start = (origin_ + area.left()) % w;
  const int firstWidth = std::min(area.width(), w - start);
  action(QRect(area.left(), area.top(), firstWidth, area.height()), start - area.left());
  if (firstWidth < area.width()) {
    const int left = area.left() + firstWidth;
    action(QRect(left, area.top(), area.width() - firstWidth, area.height()), -left);
  }
}

void LoggerGraph::PaintOnCanvas(const Picture& picture, const QRect& area) {
  QPainter painter(&canvas_);
  ForEachCanvasPiece(area, [&](const QRect& piece, int shift) {
    painter.resetTransform();
    painter.translate(shift, 0);
    Paint(painter, picture, piece);
  });
}

QImage LoggerGraph::Shown() const {
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  ForEachCanvasPiece(rect(), [&](const QRect& piece, int shift) {
    painter.drawImage(piece, canvas_, piece.translated(shift, 0));
  });
  return image;
}

std::optional<int> LoggerGraph::StepsScrolled(const Picture& before, const Picture& next) {
  if (before.stepSize != next.stepSize || before.gridSize != next.gridSize || next.stepSize <= 0) {
    return std::nullopt;
  }
  // Newest at the right edge: next's point i sits where before's point i + offset sat,
  // moved `steps` steps left.
  for (int steps = 0; steps <= 2; ++steps) {
    if (next.gridSize > 0 &&
        next.gridPhase != (before.gridPhase + steps * next.stepSize) % next.gridSize) {
      continue;
    }
    const auto offset = static_cast<std::ptrdiff_t>(before.trace.size()) -
                        static_cast<std::ptrdiff_t>(next.trace.size()) + steps;
    bool same = true;
    for (std::size_t i = 0; same && i < next.trace.size(); ++i) {
      const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + offset;
      if (j < 0) return std::nullopt;  // a point where there was none before
      if (j >= static_cast<std::ptrdiff_t>(before.trace.size())) break;  // the new points
      const auto k = static_cast<std::size_t>(j);
      same = next.trace[i] == before.trace[k] && next.rows[i] == before.rows[k];
    }
    if (same) return steps;
  }
  return std::nullopt;
}

void LoggerGraph::Paint(QPainter& painter, const Picture& p, const QRect& area) const {
  painter.setClipRect(area);
  painter.fillRect(area, Rgb(kGraphBackColour));
  const int w = width();
  const int h = height();
  if (p.gridSize > 0) {
    painter.setPen(Rgb(kGridColour));
    for (int x = w - 1 - p.gridPhase; x >= area.left(); x -= p.gridSize) {
      if (x <= area.right()) painter.drawLine(x, 0, x, h);
    }
    for (int y = h - 1; y >= 0; y -= p.gridSize)
      painter.drawLine(area.left(), y, area.right() + 1, y);
  }
  // Newest step at the right edge, each older one a step further left; a gap breaks the line.
  // Only the points whose line can reach the area are stroked.
  painter.setPen(QPen(Rgb(colour_), kTracePenWidth));
  const std::size_t count = p.trace.size();
  QPainterPath path;
  bool drawing = false;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = w - 1 - static_cast<double>((count - 1 - i) * p.stepSize);
    if (!p.trace[i] || x < area.left() - kReach || x > area.right() + kReach) {
      drawing = false;
      continue;
    }
    const QPointF point(x, p.rows[i]);
    if (drawing) {
      path.lineTo(point);
    } else {
      path.moveTo(point);
      drawing = true;
    }
  }
  painter.drawPath(path);
}

QImage LoggerGraph::PaintedWhole() const {
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  Paint(painter, picture_, image.rect());
  painter.end();
  return image;
}

void LoggerGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  ForEachCanvasPiece(event->rect(), [&](const QRect& piece, int shift) {
    painter.drawImage(piece, canvas_, piece.translated(shift, 0));
  });
}

}  // namespace rizazovoz
