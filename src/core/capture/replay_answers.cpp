#include "capture/replay_answers.h"

#include <algorithm>
#include <span>

#include "protocol/ecu_frame.h"
#include "protocol/frame_receiver.h"

namespace rizazovoz {
namespace {

struct TimedFrame {
  std::int64_t micros;
  std::size_t place;  // of the record that completed it, in the file: the order of events
  EcuFrame frame;
};

// The frames of one direction, each timed and placed by the record that completed it.
std::vector<TimedFrame> FramesOf(const Capture& capture, LineDirection direction) {
  std::vector<TimedFrame> frames;
  FrameReceiver receiver;
  for (std::size_t place = 0; place < capture.records.size(); ++place) {
    const CaptureRecord& record = capture.records[place];
    if (record.direction != direction) continue;
    for (const std::uint8_t byte : capture.BytesOf(record)) {
      if (std::optional<EcuFrame> frame = receiver.Feed(byte)) {
        frames.push_back({record.micros, place, *frame});
      }
    }
  }
  return frames;
}

bool SameBytes(const EcuFrame& a, const EcuFrame& b) {
  return std::ranges::equal(a.bytes(), b.bytes());
}

// The last element whose time is at or before `micros`, else the first; end() when empty.
template <typename Samples>
auto At(const Samples& samples, std::int64_t micros) {
  auto after =
      std::upper_bound(samples.begin(), samples.end(), micros,
                       [](std::int64_t t, const auto& sample) { return t < sample.micros; });
  return after == samples.begin() ? after : std::prev(after);
}

}  // namespace

ReplayAnswers::ReplayAnswers(const Capture& capture)
    : startUnixMicros_(capture.startUnixMicros), durationMicros_(capture.durationMicros()) {
  const std::vector<TimedFrame> requests = FramesOf(capture, LineDirection::kSent);
  const std::vector<TimedFrame> received = FramesOf(capture, LineDirection::kReceived);
  // The first request not yet sent when the frame was received. Two records a microsecond
  // apart may carry the same time: their place in the file says which came first.
  std::size_t next = 0;
  const EcuFrame* request = nullptr;
  std::int64_t asked = 0;  // when it was sent: the answer is the ECU's word at that moment
  bool echoSeen = false;
  bool answered = false;
  for (const TimedFrame& frame : received) {
    while (next < requests.size() && requests[next].place < frame.place) {
      asked = requests[next].micros;
      request = &requests[next++].frame;
      echoSeen = false;
      answered = false;
    }
    if (request == nullptr || answered) continue;
    if (!echoSeen && SameBytes(frame.frame, *request)) {
      echoSeen = true;
      continue;
    }
    if (frame.frame.command() != request->command()) continue;
    answered = true;
    const std::span<const std::uint8_t> payload = frame.frame.payload();
    switch (static_cast<EcuCommand>(request->command())) {
      case EcuCommand::Identify:
        if (payload.size() >= 2) identities_.push_back({asked, {payload[0], payload[1]}});
        break;
      case EcuCommand::ReadBlock:
        if (payload.size() != request->payload().size()) break;
        for (std::size_t k = 0; k < payload.size(); ++k) {
          Store(request->payload()[k], asked, payload[k]);
        }
        ++dataAnswers_;
        break;
      case EcuCommand::ResetEcu:
      case EcuCommand::ActuatorTest:
        break;  // acknowledged anew on every replay: nothing to keep
    }
  }
}

void ReplayAnswers::Store(std::uint8_t address, std::int64_t micros, std::uint8_t value) {
  std::vector<Sample>& samples = memory_[address];
  if (samples.empty() || samples.back().value != value) samples.push_back({micros, value});
}

std::optional<std::array<std::uint8_t, 2>> ReplayAnswers::IdentityAt(std::int64_t micros) const {
  const auto found = At(identities_, micros);
  if (found == identities_.end()) return std::nullopt;
  return found->bytes;
}

std::uint8_t ReplayAnswers::ValueAt(std::uint8_t address, std::int64_t micros) const {
  const std::vector<Sample>& samples = memory_[address];
  const auto found = At(samples, micros);
  return found == samples.end() ? 0 : found->value;
}

}  // namespace rizazovoz
