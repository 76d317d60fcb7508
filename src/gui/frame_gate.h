#pragma once
// Runs an action at most kFramesPerSecond times a second: at once when its last run is a
// frame's time old, else once when it is, however often it was asked meanwhile. Screens
// refresh the logger through it: at its fastest time base the logger samples 25 times a
// second, more often than a strip chart needs redrawing, and drawing is most of its cost.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace rizazovoz {

class FrameGate final : public QObject {
 public:
  static constexpr int kFramesPerSecond = 15;

  FrameGate(std::function<void()> action, QObject* parent);

  void Request();
  // Runs the action now when a request is waiting.
  void Flush();

 private:
  void Run();

  const std::function<void()> action_;
  QElapsedTimer sinceRun_;
  QTimer* deferred_ = nullptr;
};

}  // namespace rizazovoz
