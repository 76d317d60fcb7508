#pragma once
// Wakes a waiting loop from another thread: the link thread notifies when received bytes are
// in the ring, and a loop without an event system of its own (rizazovoz-log) waits on it
// instead of sleeping until its next tick. A notification given while nobody waits is kept
// for the next wait, so none is lost between a check and the wait.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rizazovoz {

class WakeSignal {
 public:
  // Any thread.
  void Notify() {
    {
      std::lock_guard lock(mutex_);
      notified_ = true;
    }
    wake_.notify_all();
  }
  // Returns at `deadline`, or earlier when notified (since the last wait returned); true
  // when notified.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    const bool notified = wake_.wait_until(lock, deadline, [this] { return notified_; });
    notified_ = false;
    return notified;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool notified_ = false;
};

}  // namespace rizazovoz
