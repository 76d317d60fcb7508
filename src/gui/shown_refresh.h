#pragma once
// A window's display refresh that runs on its timer only while the window is shown, and once
// the moment it is shown: a hidden window wakes nobody, an opened one shows current values at
// once. Only for timers that merely copy values onto the window; whatever changes state keeps
// its own timer running.
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace rizazovoz {

class ShownRefresh final : public QObject {
 public:
  // `enabled`: whether the refresh may run yet (a viewer that waits for the first ECU says no,
  // and Enable()s it then).
  ShownRefresh(QWidget& window, QTimer& timer, std::function<void()> refresh, bool enabled = true);

  void Enable();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Resume();

  QWidget& window_;
  QTimer& timer_;
  const std::function<void()> refresh_;
  bool enabled_;
};

}  // namespace rizazovoz
