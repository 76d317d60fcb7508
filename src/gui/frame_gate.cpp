/*
 * Rate-limits an action. A request runs it at once if a frame has passed since the last run;
 * otherwise it arms a one-shot timer for the rest of the frame, and any further requests while the
 * timer is armed are absorbed.
 */
#include "frame_gate.h"

namespace rizazovoz {
namespace {

constexpr int kFrameMs = 1000 / FrameGate::kFramesPerSecond;

}  // namespace

FrameGate::FrameGate(std::function<void()> action, QObject* parent)
    : QObject(parent), action_(std::move(action)), deferred_(new QTimer(this)) {
  deferred_->setSingleShot(true);
  connect(deferred_, &QTimer::timeout, this, &FrameGate::Run);
}

void FrameGate::Request() {
  if (deferred_->isActive()) return;
  // Before the first run the timer is invalid, so the first request counts as a full frame and
  // runs at once. A frame is 1000/15 = 66 ms, so a request 40 ms after a run waits 26 ms.
  const qint64 since = sinceRun_.isValid() ? sinceRun_.elapsed() : kFrameMs;
  if (since >= kFrameMs) {
    Run();
  } else {
    deferred_->start(static_cast<int>(kFrameMs - since));
  }
}

void FrameGate::Flush() {
  if (deferred_->isActive()) Run();
}

void FrameGate::Run() {
  deferred_->stop();
  sinceRun_.start();
  action_();
}

}  // namespace rizazovoz
