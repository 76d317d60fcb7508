#pragma once
// One of the logger's four scrolling graphs: 800 × 100 pixels, white, a silver grid and the
// channel's trace, pen width 2. It paints the picture last handed to it from the graph
// model, never the model itself.
//
// The picture is kept drawn in an image used as a ring: a new sample usually moves the whole
// picture one step left and adds a point at the right edge, so the ring turns by a step and
// only the strips that change are painted again. Stroking the whole trace 25 times a second
// for each of four graphs, and then moving every pixel of it, was most of the logger's
// processor time. Copying the picture to the screen is the rest, so that is done through a
// FrameGate: at the fastest time base, two samples may share a frame.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <optional>
#include <vector>

#include "frame_gate.h"
#include "logger/graph_model.h"

namespace rizazovoz {

class LoggerGraph final : public QWidget {
  Q_OBJECT

 public:
  LoggerGraph(std::uint32_t traceColour, QWidget* parent);

  // Takes the model's picture as it is now and repaints.
  void Show(const GraphModel& model);

  // What the widget shows, and the same picture painted whole: the two never differ.
  QImage Shown() const;
  QImage PaintedWhole() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Picture {
    std::vector<std::optional<std::int32_t>> trace;
    std::vector<double> rows;  // the pixel row of each point of the trace
    std::int32_t gridSize = 20;
    std::int32_t gridPhase = 0;
    std::int32_t stepSize = 3;
  };

  // How many steps `next` is `before` moved left by, or nothing when it differs otherwise.
  static std::optional<int> StepsScrolled(const Picture& before, const Picture& next);
  // Paints the picture over the part of the painter's image inside `area`.
  void Paint(QPainter& painter, const Picture& picture, const QRect& area) const;
  // Paints the picture over an area of the widget, wherever the ring holds it.
  void PaintOnCanvas(const Picture& picture, const QRect& area);
  // Calls action(piece, shift) for the one or two pieces of a widget area the ring holds
  // apart: canvas column = widget column + shift.
  template <typename Action>
  void ForEachCanvasPiece(const QRect& area, Action action) const;

  const std::uint32_t colour_;
  Picture picture_;
  FrameGate* repaint_ = nullptr;
  QImage canvas_;
  int origin_ = 0;  // the canvas column shown at the widget's left edge
};

}  // namespace rizazovoz
