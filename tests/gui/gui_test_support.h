#pragma once
// Shared by the window tests: the application object, a hand that answers modal boxes, a
// device layer that records what the program wrote, and waiting on a condition.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "forwarding_device_library.h"
#include "transport/device_library.h"

namespace rizazovoz::guitest {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A settings file in a folder of its own, removed with it, so that the windows under test
// never read or write the working directory's bin/kelvodash.ini.
class TempSettingsFile {
 public:
  TempSettingsFile() {
    char pattern[] = "/tmp/rizazovoz-gui-XXXXXX";
    if (mkdtemp(pattern) != nullptr) root_ = pattern;
  }
  ~TempSettingsFile() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  TempSettingsFile(const TempSettingsFile&) = delete;
  TempSettingsFile& operator=(const TempSettingsFile&) = delete;

  std::filesystem::path path() const { return root_ / "bin" / "kelvodash.ini"; }

 private:
  std::filesystem::path root_;
};

// Runs the event loop until `done` holds or `timeout` has passed; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

// Watches for modal message boxes (opened inside nested event loops, where the test's own
// code cannot run) and answers each with `button`, keeping its caption and text.
class BoxAnswerer : public QObject {
 public:
  struct Box {
    QString caption;
    QString text;
    QMessageBox::StandardButton defaultButton;  // what Enter presses
  };

  explicit BoxAnswerer(QMessageBox::StandardButton button) : button_(button) {
    connect(&poll_, &QTimer::timeout, this, [this] { Answer(); });
    poll_.start(5);
  }
  void SetButton(QMessageBox::StandardButton button) { button_ = button; }
  // Keeps each box open this long before answering it; `onSeen` runs when a box is first
  // seen and `onAnswer` just before it is answered.
  void SetHold(std::chrono::milliseconds hold) { hold_ = hold; }
  std::function<void()> onSeen;
  std::function<void()> onAnswer;
  const std::vector<Box>& boxes() const { return boxes_; }
  bool Saw(const QString& text) const {
    for (const Box& box : boxes_) {
      if (box.text == text) return true;
    }
    return false;
  }

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == last_) return;
    if (box != seen_) {
      seen_ = box;
      seenAt_ = std::chrono::steady_clock::now();
      if (onSeen) onSeen();
    }
    if (std::chrono::steady_clock::now() - seenAt_ < hold_) return;
    last_ = box;
    boxes_.push_back({box->windowTitle(), box->text(), box->standardButton(box->defaultButton())});
    if (onAnswer) onAnswer();
    QAbstractButton* target = box->button(button_);
    if (!target) target = box->button(QMessageBox::Ok);
    target->click();
  }

  QMessageBox::StandardButton button_;
  QTimer poll_;
  QPointer<QMessageBox> last_;
  QPointer<QMessageBox> seen_;
  std::chrono::steady_clock::time_point seenAt_{};
  std::chrono::milliseconds hold_{0};
  std::vector<Box> boxes_;
};

// Passes every call on to another device layer and keeps the bytes written to it.
class RecordingDevices final : public ForwardingDeviceLibrary {
 public:
  using ForwardingDeviceLibrary::ForwardingDeviceLibrary;

  std::vector<std::uint8_t> Written() const {
    std::lock_guard lock(mutex_);
    return written_;
  }
  int CloseCount() const {
    std::lock_guard lock(mutex_);
    return closes_;
  }
  // Whether `frame` appears in what was written.
  bool WroteFrame(const std::vector<std::uint8_t>& frame) const {
    const std::vector<std::uint8_t> all = Written();
    return std::search(all.begin(), all.end(), frame.begin(), frame.end()) != all.end();
  }

  DeviceStatus Close(DeviceHandle handle) override {
    {
      std::lock_guard lock(mutex_);
      ++closes_;
    }
    return ForwardingDeviceLibrary::Close(handle);
  }
  DeviceStatus Write(DeviceHandle handle, const std::uint8_t* bytes, std::size_t count,
                     std::size_t& bytesWritten) override {
    const DeviceStatus status = ForwardingDeviceLibrary::Write(handle, bytes, count, bytesWritten);
    if (status == DeviceStatus::kOk) {
      std::lock_guard lock(mutex_);
      written_.insert(written_.end(), bytes, bytes + bytesWritten);
    }
    return status;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> written_;
  int closes_ = 0;
};

}  // namespace rizazovoz::guitest
