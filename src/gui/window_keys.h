#pragma once
// Keys that work the same in every window: Escape closes a secondary window (dialogs close
// on it by themselves), F1 opens the manual from anywhere in the program.
#include <QWidget>
#include <functional>

namespace rizazovoz {

// Escape closes the window, as its own Close would; never given to the dashboard, whose
// closing ends the program.
void CloseOnEscape(QWidget& window);

// F1, in any window of the program, runs `open`.
void OnHelpKey(QWidget& mainWindow, std::function<void()> open);

}  // namespace rizazovoz
