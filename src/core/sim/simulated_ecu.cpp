/*
 * Plays the ECU from the times its callers hand in. Receive queues an echo of the sent bytes and
 * feeds them to the frame receiver; each complete request is answered at once by Answer, and
 * Schedule puts that answer on the line for later. AdvanceTo steps the engine and moves echoes and
 * answers into the output ring in due order, where Emit and Release play the interface's latency
 * timer and Take reads only the released part. Dropped, corrupted and silenced answers are applied
 * in HandleRequest and Schedule.
 */
#include "sim/simulated_ecu.h"

#include <algorithm>
#include <cctype>

#include "protocol/identity_text.h"
#include "sim/fault_bits.h"

namespace rizazovoz {
namespace {

// At 15625 baud one byte takes 10 * 1e9 / 15625 = 640000 ns.
constexpr int kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
// Scales the hold-idle data byte: 102 gives about 800 rpm.
constexpr double kRpmPerTargetStep = 7.843;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

EngineModelConfig EngineOf(EngineModelConfig engine, std::string_view identity) {
  // Follows the identity as rebuilt from its bytes, and overwrites any faultBits the caller set.
  engine.faultBits = FaultBitsFor(identity);
  return engine;
}

}  // namespace

// Exactly four digits, high nibble first: "1B34" gives {0x1B, 0x34}; "1B3" or "1G34" give nothing.
std::optional<std::array<std::uint8_t, 2>> ParseIdentity(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  std::array<int, 4> digits{};
  for (std::size_t i = 0; i < 4; ++i) {
    digits[i] = HexDigit(text[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                                     static_cast<std::uint8_t>(digits[2] * 16 + digits[3])};
}

// identity_ is rebuilt from the parsed bytes, so an unparsable identity becomes IdentityText(0,
// 0), and the engine's fault bits are chosen for that text. Both rates start equal, so requests
// are heard until a fixed-rate ECU's line is set to another rate.
SimulatedEcu::SimulatedEcu(const SimulatedEcuConfig& config, time_point start)
    : identityBytes_(ParseIdentity(config.identity).value_or(std::array<std::uint8_t, 2>{})),
      identity_(IdentityText(identityBytes_[0], identityBytes_[1])),
      processingDelay_(config.processingDelay),
      interfaceLatency_(config.interfaceLatency),
      baudRate_(config.baudRate),
      lineRate_(config.baudRate),
      fixedBaudRate_(config.fixedBaudRate),
      echo_(config.echo),
      engine_(EngineOf(config.engine, identity_)),
      memory_(identity_),
      engineTime_(start),
      lineFreeAt_(start) {
  memory_.Encode(engine_.state());
}

void SimulatedEcu::Receive(std::span<const std::uint8_t> bytes, time_point now) {
  // Brings out everything due earlier first, and moves the engine to now before a read request
  // encodes its state.
  AdvanceTo(now);
  if (echo_ && !bytes.empty()) {
    // The shared line hands every byte back as it passes: a chunk once its last byte has.
    echoLineFreeAt_ = std::max(now, echoLineFreeAt_) + LineTime(bytes.size(), lineRate_);
    echoes_.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.end()), echoLineFreeAt_});
    AdvanceTo(now);
  }
  // SetLineRate keeps both rates equal unless fixedBaudRate is set; the receiver is not fed, so
  // its partial frame stays as it was.
  if (lineRate_ != baudRate_) return;  // at the wrong rate the ECU hears only noise
  for (const std::uint8_t byte : bytes) {
    if (std::optional<EcuFrame> frame = receiver_.Feed(byte)) HandleRequest(*frame, now);
  }
}

void SimulatedEcu::AdvanceTo(time_point now) {
  for (;;) {
    // Echoes and answers reach the program in the order they are due.
    const bool answerDue = scheduledCount_ > 0 && scheduled_[scheduledBegin_].due <= now;
    const bool echoDue = !echoes_.empty() && echoes_.front().due <= now;
    if (!answerDue && !echoDue) break;
    // On a tie the echo goes first. Release runs at each item's due time before it is emitted, so
    // a timer that ran out earlier passes on the older bytes and the new ones start a fresh timer.
    if (echoDue && (!answerDue || echoes_.front().due <= scheduled_[scheduledBegin_].due)) {
      Release(echoes_.front().due);
      Emit(echoes_.front().bytes, echoes_.front().due);
      echoes_.pop_front();
      continue;
    }
    ScheduledAnswer& answer = scheduled_[scheduledBegin_];
    // The answer was built when the request was heard; this only steps the engine forward in time
    // order, never back.
    if (answer.due > engineTime_) {
      engine_.Advance(answer.due - engineTime_);
      engineTime_ = answer.due;
    }
    Release(answer.due);
    Emit(std::span(answer.bytes.data(), answer.size), answer.due);
    ++answersSent_;
    scheduledBegin_ = (scheduledBegin_ + 1) % kMaxScheduledAnswers;
    --scheduledCount_;
  }
  if (now > engineTime_) {
    engine_.Advance(now - engineTime_);
    engineTime_ = now;
  }
  Release(now);
}

void SimulatedEcu::Release(time_point now) {
  if (!holdUntil_ || *holdUntil_ > now) return;
  releasedCount_ = outputCount_;
  holdUntil_.reset();
}

std::size_t SimulatedEcu::Take(std::uint8_t* buffer, std::size_t capacity) {
  // Only the released head of the ring is read; held bytes keep their place.
  const std::size_t count = std::min(capacity, releasedCount_);
  for (std::size_t i = 0; i < count; ++i) {
    buffer[i] = output_[(outputBegin_ + i) % kOutputCapacity];
  }
  outputBegin_ = (outputBegin_ + count) % kOutputCapacity;
  outputCount_ -= count;
  releasedCount_ -= count;
  return count;
}

std::optional<SimulatedEcu::time_point> SimulatedEcu::NextAnswerDue() const {
  // Each queue's head is its earliest item, since every due time is chained after the one before
  // it.
  std::optional<time_point> due = holdUntil_;
  const auto earliest = [&due](time_point t) { due = due ? std::min(*due, t) : t; };
  if (scheduledCount_ > 0) earliest(scheduled_[scheduledBegin_].due);
  if (!echoes_.empty()) earliest(echoes_.front().due);
  return due;
}

// The engine, its running test, the fault-injection counts and silent_ are kept; the schedules
// restart from the engine's time.
void SimulatedEcu::ResetLine() {
  receiver_.Reset();
  lineFreeAt_ = engineTime_;
  scheduledCount_ = 0;
  echoes_.clear();
  echoLineFreeAt_ = engineTime_;
  outputCount_ = 0;
  releasedCount_ = 0;
  holdUntil_.reset();
}

void SimulatedEcu::HandleRequest(const EcuFrame& request, time_point now) {
  // Silenced requests count as heard. Answer runs before the drop check, so a dropped reset or
  // actuator request still acts, while a silent ECU does neither.
  ++requestsHeard_;
  if (silent_) return;
  const EcuFrame answer = Answer(request);
  if (dropAnswers_ > 0) {
    --dropAnswers_;
    return;
  }
  Schedule(answer, request.bytes().size(), now);
}

EcuFrame SimulatedEcu::Answer(const EcuFrame& request) {
  const std::span<const std::uint8_t> data = request.payload();
  switch (static_cast<EcuCommand>(request.command())) {
    case EcuCommand::Identify:
      return EcuFrame::Make(request.command(), identityBytes_);
    case EcuCommand::ReadBlock: {
      // Encodes the state as of the request, then reads one byte per requested address, in request
      // order.
      memory_.Encode(engine_.state());
      std::array<std::uint8_t, kMaxFramePayload> bytes{};
      for (std::size_t k = 0; k < data.size(); ++k) bytes[k] = memory_.Read(data[k]);
      return EcuFrame::Make(request.command(), std::span(bytes.data(), data.size()));
    }
    case EcuCommand::ResetEcu: {
      engine_.ClearStoredFaults();
      const std::uint8_t success = 0;
      return EcuFrame::Make(request.command(), std::span(&success, 1));
    }
    case EcuCommand::ActuatorTest:
      StartTest(data);
      return EcuFrame::Make(request.command(), {});
  }
  return EcuFrame::Make(request.command(), {});  // not reached: only commands start frames
}

void SimulatedEcu::StartTest(std::span<const std::uint8_t> data) {
  // Data byte k is frame byte 2 + k; the pattern of set bytes names the test.
  std::array<std::uint8_t, kMaxFramePayload> d{};
  // Bytes past a short payload read as zero. Order matters: 0xC0 and 0x80 in byte 0 are caught
  // before any other nonzero byte 0 fixes the advance, so {10} fixes 10 degrees, {0xC0, 102} holds
  // about 800 rpm and {0,0,0,0,0,0xC0,40} sets the EGR to 40 %.
  std::copy_n(data.begin(), std::min(data.size(), d.size()), d.begin());
  if (d[0] == 0xC0) {
    engine_.StartTest(EngineTest::kHoldIdle, d[1] * kRpmPerTargetStep);
  } else if (d[0] == 0x80) {
    engine_.StartTest(EngineTest::kIacCalibration);
  } else if (d[0] != 0) {
    engine_.StartTest(EngineTest::kFixAdvance, d[0]);
  } else if (d[5] == 0xC0) {
    engine_.StartTest(EngineTest::kEgrStep, d[6]);
  } else if (d[3] == 0x01 && d[4] == 0x01) {
    engine_.StartTest(EngineTest::kEgrSolenoid);
  } else if (d[3] == 0x80 && d[4] == 0x80) {
    engine_.StartTest(EngineTest::kRadiatorFan);
  } else if (d[3] == 0x40 && d[4] == 0x40) {
    engine_.StartTest(EngineTest::kCanisterPurge);
  } else if (d[3] == 0x04 && d[4] == 0x04) {
    engine_.StartTest(EngineTest::kFuelPump);
  } else {
    engine_.StartTest(EngineTest::kNone);  // the all-zero command, and anything unknown
  }
}

void SimulatedEcu::Schedule(const EcuFrame& answer, std::size_t requestLength, time_point now) {
  // A full queue loses the answer before the corrupt count is used, so that count waits for an
  // answer that is sent.
  if (scheduledCount_ == kMaxScheduledAnswers) return;  // a flooded ECU misses requests
  ScheduledAnswer& slot = scheduled_[(scheduledBegin_ + scheduledCount_) % kMaxScheduledAnswers];
  const std::span<const std::uint8_t> bytes = answer.bytes();
  std::copy(bytes.begin(), bytes.end(), slot.bytes.begin());
  slot.size = bytes.size();
  if (corruptAnswers_ > 0) {
    --corruptAnswers_;
    slot.bytes[slot.size - 1] ^= 0x5A;  // the sum no longer comes to 0
  }
  // Example at the ECU's rate of 15625 baud, with a 4-byte request and a 5-byte answer: 9 * 0.64
  // ms + 3 ms = 8.76 ms after now, or after the previous answer if that ends later.
  const auto delay = LineTime(requestLength + slot.size) +
                     std::chrono::duration_cast<std::chrono::nanoseconds>(processingDelay_);
  slot.due = std::max(now, lineFreeAt_) + delay;
  lineFreeAt_ = slot.due;
  ++scheduledCount_;
}

void SimulatedEcu::Emit(std::span<const std::uint8_t> bytes, time_point at) {
  for (const std::uint8_t byte : bytes) {
    if (outputCount_ == kOutputCapacity) break;  // nobody reads: the line loses the rest
    output_[(outputBegin_ + outputCount_) % kOutputCapacity] = byte;
    ++outputCount_;
  }
  // With no latency everything is released at once; otherwise only a byte arriving while nothing
  // is held starts the timer, and later bytes wait on that same timer.
  if (interfaceLatency_.count() <= 0) {
    releasedCount_ = outputCount_;
  } else if (!holdUntil_ && outputCount_ > releasedCount_) {
    holdUntil_ = at + interfaceLatency_;  // the first byte held starts the timer
  }
}

std::chrono::nanoseconds SimulatedEcu::LineTime(std::size_t bytes) const {
  return LineTime(bytes, baudRate_);
}

std::chrono::nanoseconds SimulatedEcu::LineTime(std::size_t bytes, std::uint32_t rate) {
  // A rate of 0 counts as 1 so the division never divides by zero; the method is static so echoes
  // can be timed at the line rate while answers use the ECU's rate.
  const std::uint32_t baud = rate == 0 ? 1 : rate;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * kBitsPerByte *
                                  1'000'000'000LL / baud);
}

}  // namespace rizazovoz
