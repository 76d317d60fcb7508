#pragma once
// What a recorded ECU said, indexed by time, so that any request can be answered as the ECU
// answered at that moment of the recording: the identity it gave, and each memory address's
// byte as it answered the last request made at or before that moment. (Timed by the request,
// not by the answer's arrival a few milliseconds later: else every replayed request would
// get the previous round's answer, and a replay would run a whole read cycle behind.)
// Requests and answers are paired as the poller pairs them: after a request, a frame equal
// to it is its echo, the next frame with its command its answer.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "capture/capture_reader.h"

namespace rizazovoz {

class ReplayAnswers {
 public:
  explicit ReplayAnswers(const Capture& capture);

  // The identity given to the last identity request at or before `micros`; before the
  // first, the first. Nothing when the recording holds no identity answer.
  std::optional<std::array<std::uint8_t, 2>> IdentityAt(std::int64_t micros) const;
  // The address's byte in the answer to the last request at or before `micros` that read
  // it; before the first, the first; 0 for an address never read in the recording.
  std::uint8_t ValueAt(std::uint8_t address, std::int64_t micros) const;

  std::int64_t startUnixMicros() const { return startUnixMicros_; }
  std::int64_t durationMicros() const { return durationMicros_; }
  // Data answers found in the recording.
  std::size_t dataAnswers() const { return dataAnswers_; }

 private:
  // A change of value: the byte from `micros` on.
  struct Sample {
    std::int64_t micros;
    std::uint8_t value;
  };
  struct IdentitySample {
    std::int64_t micros;
    std::array<std::uint8_t, 2> bytes;
  };

  void Store(std::uint8_t address, std::int64_t micros, std::uint8_t value);

  std::array<std::vector<Sample>, 256> memory_;
  std::vector<IdentitySample> identities_;
  std::int64_t startUnixMicros_ = 0;
  std::int64_t durationMicros_ = 0;
  std::size_t dataAnswers_ = 0;
};

}  // namespace rizazovoz
