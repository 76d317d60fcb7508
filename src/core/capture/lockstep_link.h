#pragma once
// The link as a replay at full speed sees it (rizazovoz-log at "max", the log viewer's capture
// reader): every call passes on to the link thread, and Settled says when that thread has
// caught up with the present: the interface listed, opened if asked to, every queued request
// handed to the recorded ECU and every answer carried into the receive ring.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/replay_device_library.h"
#include "transport/d2xx_thread.h"

namespace rizazovoz {

class LockstepLink final : public LinkPort {
 public:
  LockstepLink(TD2xxThread& link, const ReplayDeviceLibrary* replay)
      : link_(link), replay_(replay) {}

  bool Settled() {
    if (replay_ == nullptr) return true;
    if (link_.Status() != LinkStatus::kInterfaceListed) return false;
    if (openRequested_ && !link_.IsOpen()) return false;
    openRequested_ = false;
    // Offered first: a write lands its echo and answer in the same step as its count, so
    // once every byte is offered, Settled sees the answers it brought.
    if (replay_->bytesOffered() + link_.BytesForgotten() != queued_ && link_.IsOpen()) {
      return false;
    }
    return replay_->Settled();
  }

  std::string StatusText() const override { return link_.StatusText(); }
  bool IsOpen() const override { return link_.IsOpen(); }
  void RequestOpen(std::string_view baudRateText) override {
    link_.RequestOpen(baudRateText);
    openRequested_ = true;
  }
  void RequestClose() override { link_.RequestClose(); }
  bool ChangeBaudRate(std::string_view baudRateText) override {
    return link_.ChangeBaudRate(baudRateText);
  }
  std::size_t QueueBytes(const std::uint8_t* bytes, std::size_t count) override {
    const std::size_t queued = link_.QueueBytes(bytes, count);
    queued_ += queued;
    return queued;
  }
  std::size_t TakeBytes(std::uint8_t* buffer) override { return link_.TakeBytes(buffer); }

 private:
  TD2xxThread& link_;
  const ReplayDeviceLibrary* replay_;
  bool openRequested_ = false;
  std::size_t queued_ = 0;
};

}  // namespace rizazovoz
