/*
 * Checks two placement rules on screen rectangles given as x, y, width and height. KeepOnScreen
 * pulls a window back inside the screen it overlaps most. PlaceBeside sets a window next to an
 * anchor window while keeping it inside the screen.
 */
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace rizazovoz {
namespace {

const ScreenRect kLaptop{0, 0, 1366, 768};
const ScreenRect kNetbook{0, 0, 1024, 600};

TEST(KeepOnScreen, BringsAWindowBackInsideTheScreenItWasMostOn) {
  struct Case {
    const char* name;
    ScreenRect window;
    std::vector<ScreenRect> screens;
    ScreenRect expected;
  };
  const ScreenRect right{1366, 0, 1920, 1080};  // a second monitor to the right
  // Worked cases. Off every screen, the window goes to the laptop's far corner: 1366-777 = 589 and
  // 768-560 = 208. Across both monitors, 66 of its 777 pixels are on the laptop and 711 on the
  // right one, so it moves to x 1366. Too tall for the netbook, it sits at x 1024-977 = 47 with
  // its top at 0.
  const std::vector<Case> cases = {
      {"inside stays", {50, 50, 777, 560}, {kLaptop}, {50, 50, 777, 560}},
      {"above the top", {50, -130, 777, 560}, {kLaptop}, {50, 0, 777, 560}},
      {"left of the screen", {-900, 100, 777, 560}, {kLaptop}, {0, 100, 777, 560}},
      {"on a monitor unplugged", {2000, 300, 777, 560}, {kLaptop}, {589, 208, 777, 560}},
      {"on the second monitor stays", {2000, 300, 777, 560}, {kLaptop, right}, {2000, 300, 777, 560}},
      {"across two monitors goes to the one it is most on",
       {1300, 100, 777, 560},
       {kLaptop, right},
       {1366, 100, 777, 560}},
      {"too big keeps its top-left corner on the screen",
       {200, 100, 977, 640},
       {kNetbook},
       {47, 0, 977, 640}},
      {"no screens known: unchanged", {-5000, -5000, 10, 10}, {}, {-5000, -5000, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenRect placed = KeepOnScreen(c.window, c.screens);
    EXPECT_EQ(placed.x, c.expected.x);
    EXPECT_EQ(placed.y, c.expected.y);
  }
}

TEST(PlaceBeside, PutsAWindowNextToTheAnchorOrWhereItCoversItLeast) {
  const ScreenRect dashboard{50, 50, 777, 560};
  struct Case {
    const char* name;
    ScreenRect window;
    ScreenRect anchor;
    ScreenRect screen;
    ScreenRect expected;
  };
  // Expected places leave an 8-pixel gap: right at 50+777+8 = 835, and left at 900-8-400 = 492
  // because 1685+400 passes 1920. Below is at 50+560+8 = 618, where 150 high just fits in 768.
  // When nothing fits, the window goes to x 1366-977 = 389 with its top level with the anchor's.
  const std::vector<Case> cases = {
      {"right of it", {0, 0, 400, 300}, dashboard, {0, 0, 1920, 1080}, {835, 50, 400, 300}},
      {"left when the right is too narrow",
       {0, 0, 400, 300},
       {900, 50, 777, 560},
       {0, 0, 1920, 1080},
       {492, 50, 400, 300}},
      {"below when neither side has room",
       {0, 0, 600, 150},
       dashboard,
       {0, 0, 1366, 768},
       {50, 618, 600, 150}},
      {"over it as little as the screen allows",
       {0, 0, 977, 640},
       dashboard,
       {0, 0, 1366, 768},
       {389, 50, 977, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenRect placed = PlaceBeside(c.window, c.anchor, {c.screen});
    EXPECT_EQ(placed, c.expected) << placed.x << "," << placed.y;
    EXPECT_TRUE(c.screen.Contains(placed));
  }
}

}  // namespace
}  // namespace rizazovoz
