#pragma once
// Where windows go on the screens there are today. A stored position is brought back inside
// a screen when the monitor it was on has gone or shrunk, and a secondary window opens beside
// the dashboard instead of over it. Rectangles are in screen pixels, window frames included,
// and screens are their usable areas (without panels and docks).
#include <vector>

namespace rizazovoz {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool Contains(const ScreenRect& other) const {
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
  }
  bool operator==(const ScreenRect&) const = default;
};

// `window` moved as little as possible to lie inside one of the screens (the one it overlaps
// most, else the nearest). A window larger than the screen keeps its top-left corner, where
// the title bar and the menus are, on the screen. Unchanged without screens.
ScreenRect KeepOnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens);

// Where a window of `window`'s size goes beside `anchor`: to its right, else to its left,
// below, above (top or left edges aligned with the anchor's), whichever first fits on the
// anchor's screen; when none fits, the place on that screen that covers the anchor least.
ScreenRect PlaceBeside(const ScreenRect& window, const ScreenRect& anchor,
                       const std::vector<ScreenRect>& screens);

}  // namespace rizazovoz
