/*
 * Combines rectangle geometry helpers to keep windows on screen and to place one window beside
 * another. OverlapArea and DistanceSquared rank the screens in ScreenOf, and Inside clamps a
 * rectangle onto one screen. KeepOnScreen leaves a window alone when some screen contains it, and
 * otherwise clamps it onto the screen ScreenOf picks. PlaceBeside tries four candidates on the
 * anchor's screen. It falls back to the clamped candidate that covers the anchor least. Areas and
 * squared distances are 64-bit, so large products do not overflow int.
 */
#include "settings/window_placement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace rizazovoz {
namespace {

constexpr int kGap = 8;  // between the anchor and a window placed beside it

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const std::int64_t h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  // A zero or negative extent means the rectangles only touch or are apart, so the area is 0.
  return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t DistanceSquared(const ScreenRect& a, const ScreenRect& b) {
  // Each axis gap is zero where the rectangles overlap on that axis: with a.right()=100 and
  // b.x=130, dx=30.
  const std::int64_t dx = std::max({0, b.x - a.right(), a.x - b.right()});
  const std::int64_t dy = std::max({0, b.y - a.bottom(), a.y - b.bottom()});
  return dx * dx + dy * dy;
}

// The screen `window` overlaps most; the nearest one when it overlaps none.
const ScreenRect& ScreenOf(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
  const ScreenRect* best = &screens.front();
  // Starting below zero lets the first screen always be taken, so its distance is recorded even
  // without overlap.
  std::int64_t bestOverlap = -1;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const ScreenRect& screen : screens) {
    const std::int64_t overlap = OverlapArea(window, screen);
    const std::int64_t distance = DistanceSquared(window, screen);
    // Distance decides only while nothing overlaps; once a screen overlaps, a screen without
    // overlap cannot replace it.
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
      best = &screen;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  return *best;
}

// Clamped so that the far edges come in first and the near ones win when it is too big.
int Clamp(int position, int size, int low, int high) {
  // For a screen from 0 to 1000 and a window 1200 wide at x=300, min(300, -200) gives -200 and
  // max(0, -200) gives 0, so the left edge lands on the screen.
  return std::max(low, std::min(position, high - size));
}

ScreenRect Inside(ScreenRect window, const ScreenRect& screen) {
  window.x = Clamp(window.x, window.width, screen.x, screen.right());
  window.y = Clamp(window.y, window.height, screen.y, screen.bottom());
  return window;
}

}  // namespace

ScreenRect KeepOnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
  if (screens.empty()) return window;
  for (const ScreenRect& screen : screens) {
    // A window spread across two screens but contained by neither is still clamped.
    if (screen.Contains(window)) return window;
  }
  return Inside(window, ScreenOf(window, screens));
}

ScreenRect PlaceBeside(const ScreenRect& window, const ScreenRect& anchor,
                       const std::vector<ScreenRect>& screens) {
  if (screens.empty()) return window;
  // The anchor's screen is used, not the one the window is on now.
  const ScreenRect& screen = ScreenOf(anchor, screens);
  const int w = window.width;
  const int h = window.height;
  const std::array<ScreenRect, 4> candidates = {
      ScreenRect{anchor.right() + kGap, anchor.y, w, h},   // right
      ScreenRect{anchor.x - kGap - w, anchor.y, w, h},     // left
      ScreenRect{anchor.x, anchor.bottom() + kGap, w, h},  // below
      ScreenRect{anchor.x, anchor.y - kGap - h, w, h},     // above
  };
  for (const ScreenRect& candidate : candidates) {
    if (screen.Contains(candidate)) return candidate;
  }
  ScreenRect best = Inside(candidates.front(), screen);
  std::int64_t bestCover = OverlapArea(best, anchor);
  for (const ScreenRect& candidate : candidates) {
    const ScreenRect placed = Inside(candidate, screen);
    const std::int64_t cover = OverlapArea(placed, anchor);
    // The comparison is strict, so among equally good places the earlier candidate, starting with
    // the right side, wins.
    if (cover < bestCover) {
      best = placed;
      bestCover = cover;
    }
  }
  return best;
}

}  // namespace rizazovoz
