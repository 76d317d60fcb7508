#pragma once
// The log viewer's graph: channels in lanes one above the other on one time axis, each with
// its name, its range and its value at the cursor. It draws only the picture it is given
// (each pixel column's extremes, worked out by the core) and tells the window what the mouse
// and keys ask for: zoom, pan, a cursor, the second file's shift.
#include <QWidget>
#include <optional>
#include <vector>

#include "logview/decimation.h"

namespace rizazovoz {

struct LanePicture {
  QString name;
  float low = 0;  // the lane's range, bottom to top
  float high = 1;
  std::vector<PixelColumn> first;   // one a pixel column of the plot
  std::vector<PixelColumn> second;  // the second file's, when one is laid over
  QString reading;                  // the values at the cursors, ready to show
};

struct MarkerPicture {
  double seconds = 0;
  QString note;  // may be empty
};

struct LanesPicture {
  std::vector<LanePicture> lanes;
  double from = 0;  // the seconds at the plot's left and right edges
  double to = 1;
  std::optional<double> cursor;
  std::optional<double> secondCursor;
  std::optional<std::pair<double, double>> band;  // a rubber band being drawn, in seconds
  std::vector<MarkerPicture> markers;             // the first file's, in time order
};

class LogLanesView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLeftMargin = 0;
  static constexpr int kAxisHeight = 20;

  explicit LogLanesView(QWidget* parent = nullptr);

  void SetPicture(LanesPicture picture);
  const LanesPicture& picture() const { return picture_; }
  // The plot's width in pixel columns: what the picture's columns are made for.
  int PlotWidth() const { return std::max(1, width() - kLeftMargin); }
  // The seconds at pixel x of the plot, and back.
  double SecondsAt(double x) const;
  double XOf(double seconds) const;

 signals:
  void zoomRequested(double anchorSeconds, double factor);  // factor < 1 zooms in
  void panRequested(double seconds);                        // the view moves by this much
  void rangeChosen(double from, double to);                 // a rubber band let go
  void bandMoved(double from, double to);                   // a rubber band being drawn
  void cursorPlaced(double seconds, bool second);
  void secondFileDragged(double seconds);  // the overlay moves by this much
  void fitRequested();
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;  // a marker's note as the tool tip
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Drag { kNone, kPan, kBand, kShift };

  LanesPicture picture_;
  Drag drag_ = Drag::kNone;
  QPoint pressAt_;
  double lastX_ = 0;
  bool moved_ = false;
};

// Draws the picture on any paint device of the given size: the view's paint, and the figures.
void PaintLanes(QPainter& painter, const QRect& area, const LanesPicture& picture);

}  // namespace rizazovoz
