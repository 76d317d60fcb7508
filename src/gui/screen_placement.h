#pragma once
// Puts windows where the user left them, on the screens there are today, and opens secondary
// windows beside the dashboard. Positions are stored as the window's client area's top-left:
// the one position a window manager gives back exactly as it was set, so that a window does
// not creep by its title bar's height from one start to the next.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

#include "settings/window_placement.h"

namespace rizazovoz {

// The usable areas of the screens there are now.
std::vector<ScreenRect> UsableScreens();

// The usable area of the screen that holds `point`, else of the primary screen.
QRect UsableAreaAt(const QPoint& point);
// The frame around a window's client area: its own once shown, else an assumed one.
QMargins FrameMargins(const QWidget& window);

// Before the window is first shown: its client area at (left, top), moved as little as needed
// for the whole window, frame included, to lie on a screen.
void RestoreWindowPosition(QWidget& window, int left, int top);
// What RestoreWindowPosition takes to put the window back where it is now.
QPoint StoredWindowPosition(const QWidget& window);

// The window's restored position is the user's: PresentBeside keeps it.
void KeepPlacement(QWidget& window);

// Shows a secondary window and brings it to the front: on its first showing beside `anchor`
// (the dashboard, when shown) rather than over it, later where the user left it; on a screen
// either way.
void PresentBeside(QWidget& window, const QWidget* anchor);

}  // namespace rizazovoz
