#include "kelvo_gauge.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>
#include <vector>

#include "qt_gauge_canvas.h"

namespace rizazovoz {

TKelvoGauge::TKelvoGauge(QWidget* parent) : QWidget(parent), model_(this) {
  // Every pixel is painted from the picture: nothing behind the dial needs erasing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(120, 120);
  compose();
}

GaugeSnapshot TKelvoGauge::snapshot() const {
  GaugeSnapshot s;
  s.properties = model_.properties();
  s.width = width();
  s.height = height();
  // The area outside the face follows the parent's background.
  const QColor background = parentWidget() ? parentWidget()->palette().color(backgroundRole())
                                           : palette().color(backgroundRole());
  s.color = GaugeColor{static_cast<std::uint32_t>(background.rgb()) & 0xFFFFFFu};
  return s;
}

QImage TKelvoGauge::render() const {
  QImage image(size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  QtGaugeCanvas canvas(painter);
  paintGauge(snapshot(), canvas);
  return image;
}

QRegion TKelvoGauge::compose() {
  const GaugeSnapshot now = snapshot();
  const bool sameFace = faceOf_ && sameGaugeFace(*faceOf_, now) && face_.size() == size();
  // The face (ring, ticks, title) is drawn again only when it changes: a new value costs the
  // needle and the read-out alone, which is most of what the dashboard does at rest.
  if (!sameFace) {
    face_ = QImage(size(), QImage::Format_RGB32);
    face_.fill(Qt::black);
    QPainter painter(&face_);
    QtGaugeCanvas canvas(painter);
    paintGaugeFace(now, canvas);
    faceOf_ = now;
  }
  // The picture's buffer is reused from paint to paint while the size stays the same.
  const bool samePicture = sameFace && !valueAreas_.empty() && picture_.size() == size();
  if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_RGB32);
  QPainter painter(&picture_);
  QtGaugeCanvas canvas(painter);
  const std::vector<GaugeRect> valueAreas = gaugeValueAreas(now, canvas);
  QRegion changed = rect();
  if (samePicture) {
    // Only where the old value or the new one is drawn: the rest of the picture, and whatever
    // lies over it on screen (the scale's numerals), is not painted again.
    changed = QRegion();
    for (const std::vector<GaugeRect>* areas : {&std::as_const(valueAreas_), &valueAreas}) {
      for (const GaugeRect& r : *areas) {
        changed += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      }
    }
  }
  painter.setClipRegion(changed);
  for (const QRect& part : changed) painter.drawImage(part.topLeft(), face_, part);
  paintGaugeValue(now, canvas);
  valueAreas_ = valueAreas;
  ++composeCount_;
  return changed;
}

void TKelvoGauge::repaintGauge() { update(compose()); }

void TKelvoGauge::SetAlarm(bool alarm) {
  if (alarm == alarm_) return;
  alarm_ = alarm;
  update();
}

void TKelvoGauge::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
  if (alarm_) {
    constexpr int kFrame = 3;
    painter.setPen(QPen(Qt::red, kFrame));
    painter.drawRect(rect().adjusted(kFrame / 2, kFrame / 2, -(kFrame + 1) / 2, -(kFrame + 1) / 2));
  }
}

void TKelvoGauge::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (picture_.size() != size()) compose();
}

void TKelvoGauge::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange) compose();
}

}  // namespace rizazovoz
