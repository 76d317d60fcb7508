#pragma once
// Draws the dial's picture from a copy of its state, so that a paint never reads the live
// properties and the same picture can be drawn on any canvas.
#include <vector>

#include "gauge/gauge_canvas.h"
#include "gauge/kelvo_gauge_model.h"

namespace rizazovoz {

struct GaugeSnapshot {
  GaugeProperties properties;
  int width = 120;
  int height = 120;
  GaugeColor color;  // the control's own background (its parent's colour), outside the face
};

// The client area, shrunk by one pixel on every side for bsSingle.
GaugeRect gaugePaintRect(TFormBorderStyle borderStyle, int width, int height);

// Draws the whole control, (0, 0) to (width, height): black, then the kind's picture inside the
// paint rectangle. The backend composes it off-screen and shows it in one copy, so the dial
// does not flicker while it is updated with every sample.
void paintGauge(const GaugeSnapshot& snapshot, GaugeCanvas& canvas);

// The same picture in two layers, for a backend that keeps the first between values: what
// does not follow the value (the 270-degree dial's face, ticks and title; for the other kinds
// the black ground only), then what does, drawn over it.
void paintGaugeFace(const GaugeSnapshot& snapshot, GaugeCanvas& canvas);
void paintGaugeValue(const GaugeSnapshot& snapshot, GaugeCanvas& canvas);
// The parts of the control that paintGaugeValue may draw on for this snapshot: a new value
// changes the picture only within those of the old value and of the new one. The canvas
// measures the digits (its font is left changed).
std::vector<GaugeRect> gaugeValueAreas(const GaugeSnapshot& snapshot, GaugeCanvas& canvas);
// The rectangle both hold; empty when none.
GaugeRect intersected(const GaugeRect& a, const GaugeRect& b);
// Whether two snapshots have the same face: they differ at most in the value.
bool sameGaugeFace(const GaugeSnapshot& a, const GaugeSnapshot& b);

}  // namespace rizazovoz
