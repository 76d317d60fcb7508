#include "protocol/ecu_poller.h"

#include <algorithm>

namespace rizazovoz {

EcuPoller::EcuPoller(LinkPort& link, const EcuProfile& profile, LiveValues& values,
                     SlotByteDecoder& decoder, IdentityListener& identity, StatusPanels& panels,
                     UserMessages& messages)
    : link_(link),
      profile_(profile),
      values_(values),
      decoder_(decoder),
      identity_(identity),
      panels_(panels),
      messages_(messages) {}

void EcuPoller::CommandActuator(ActuatorMode mode, int value) {
  actuatorMode_ = mode;
  actuatorValue_ = value;
  actuatorWanted_ = true;
  ++actuatorRaised_;
}

void EcuPoller::WithdrawCommands() {
  resetWanted_ = false;
  actuatorWanted_ = false;
}

void EcuPoller::SetSampleInterval(int milliseconds) {
  sampleIntervalMs_ = std::max(milliseconds, kTimerIntervalMs);
}

std::string EcuPoller::ErrorText() const {
  if (rxErrorCount_ == 0) return "Bad Data Count 0";
  return "Rx Errors " + std::to_string(rxErrorCount_);
}

void EcuPoller::SetFastest(bool fastest) {
  if (fastest && !fastest_) nextSendAt_ = TimePoint{};
  fastest_ = fastest;
}

void EcuPoller::SetWatched(std::uint64_t typeCodes, std::uint64_t rawSlots) {
  // A sixteen-bit value is read from two slots: its high byte must come as often.
  const auto has = [typeCodes](int code) { return ((typeCodes >> code) & 1U) != 0; };
  const auto bit = [](int code) { return std::uint64_t{1} << code; };
  if (has(5)) typeCodes |= bit(4);               // engine speed
  if (has(11) || has(12)) typeCodes |= bit(10);  // air flow
  if (has(21)) typeCodes |= bit(20);             // injector pulse width, bank 1
  if (has(23)) typeCodes |= bit(22);             // bank 2
  watchedCodes_ = typeCodes;
  watchedRawSlots_ = rawSlots;
}

std::string EcuPoller::SampleRateText() const {
  if (fastest_) return "Sample Rate Fastest";
  return "Sample Rate " + std::to_string(sampleIntervalMs_) + "ms";
}

double EcuPoller::exchangesPerSecond() const { return 1.0 / smoothedPeriodSeconds_; }

void EcuPoller::Tick(bool linkOpen, TimePoint now) {
  if (fastest_) {
    ++tickSerial_;
    ++tickCount_;
    Service(linkOpen, now);
    return;
  }
  now_ = now;
  // The tick's number and due state are fixed before anything can open a modal box.
  const std::uint64_t serial = ++tickSerial_;
  const bool due = tickCount_ % static_cast<std::uint32_t>(ticksPerSample()) == 0;
  ++tickCount_;
  if (!linkOpen) return;
  TakeReceivedBytes();
  FeedPendingBytes();
  if (due && lastScheduledSerial_ < serial) {
    lastScheduledSerial_ = serial;
    Schedule();
  }
}

void EcuPoller::Service(bool linkOpen, TimePoint now) {
  if (!fastest_ || !linkOpen) return;
  // A call nested inside a modal box may have run later than the one it interrupted.
  now_ = std::max(now_, now);
  TakeReceivedBytes();
  FeedPendingBytes();
  FastStep();
}

std::optional<EcuPoller::TimePoint> EcuPoller::NextServiceAt() const {
  if (!fastest_) return std::nullopt;
  if (awaitingResponse_) return lastRequestAt_ + fastTimes_.answerTimeout;
  if (identityWanted_ || resetWanted_ || actuatorWanted_ || readingEnabled_) return nextSendAt_;
  return std::nullopt;
}

void EcuPoller::FastStep() {
  if (awaitingResponse_) {
    if (now_ - lastRequestAt_ < fastTimes_.answerTimeout) return;
    DeclareUnanswered();
    if (lastRequest_ == Request::kRead) RepeatRead(lastReadPosition_);
    // Whatever the ECU was doing, it gets the gap before it is asked again.
    nextSendAt_ = now_ + fastTimes_.guardGap;
    return;
  }
  if (now_ < nextSendAt_) return;
  SendNext();
}

void EcuPoller::TakeReceivedBytes() {
  // Keep what an interrupted tick has not fed yet, and take the link's bytes behind it.
  std::copy(pending_.begin() + pendingBegin_, pending_.begin() + pendingEnd_, pending_.begin());
  pendingEnd_ -= pendingBegin_;
  pendingBegin_ = 0;
  if (pending_.size() - pendingEnd_ < kRingCapacity) return;  // the rest waits in the link
  pendingEnd_ += link_.TakeBytes(pending_.data() + pendingEnd_);
}

void EcuPoller::FeedPendingBytes() {
  // The position is a member: a nested tick inside HandleFrame goes on from the next byte.
  while (pendingBegin_ < pendingEnd_) {
    const std::uint8_t byte = pending_[pendingBegin_++];
    if (const std::optional<EcuFrame> frame = receiver_.Feed(byte)) HandleFrame(*frame);
  }
}

void EcuPoller::HandleFrame(const EcuFrame& frame) {
  if (skipEcho_) {
    const std::span<const std::uint8_t> heard = frame.bytes();
    const std::span<const std::uint8_t> sent = lastSent_.bytes();
    if (std::equal(heard.begin(), heard.end(), sent.begin(), sent.end())) {
      // Our own request heard back on the shared line.
      skipEcho_ = false;
      health_.Echo(now_);
      return;
    }
    // Heard before our request came back, so sent before it: a data answer of that time
    // answers an earlier read, and storing it by this request's addresses would put another
    // block's bytes into these slots. The other answers say what they answer by themselves.
    if (frame.command() == static_cast<std::uint8_t>(EcuCommand::ReadBlock)) return;
  }
  // Any answer ends the wait, whichever request it belongs to. Cleared before acting, so
  // that ticks run by a modal box below do not count this answer as missing.
  awaitingResponse_ = false;
  lastAnswerAt_ = now_;
  // Only the fastest sampling is woken as bytes arrive: elsewhere the time is the tick's.
  health_.Answer(now_, frame.bytes().size(), fastest_);
  nextSendAt_ = now_ + fastTimes_.guardGap;
  const std::span<const std::uint8_t> payload = frame.payload();
  switch (static_cast<EcuCommand>(frame.command())) {
    case EcuCommand::Identify:
      // An answer too short to name the ECU leaves the request raised, so it is repeated.
      if (payload.size() >= 2) identity_.OnIdentityAnswer(payload[0], payload[1]);
      break;
    case EcuCommand::ReadBlock:
      StoreDataAnswer(frame);
      break;
    case EcuCommand::ResetEcu:
      resetWanted_ = false;
      // An answer without a result byte does not report success.
      messages_.showMessage(!payload.empty() && payload[0] == 0 ? "ECU successfully reset"
                                                                : "ECU reset failed");
      break;
    case EcuCommand::ActuatorTest:
      if (actuatorSent_ == actuatorRaised_) actuatorWanted_ = false;
      break;
  }
}

void EcuPoller::SetReadingEnabled(bool enabled) {
  readingEnabled_ = enabled;
  if (enabled) blocksAnswered_ = 0;
}

void EcuPoller::StoreDataAnswer(const EcuFrame& frame) {
  ++dataAnswers_;
  CountAnsweredBlock();
  const std::span<const std::uint8_t> payload = frame.payload();
  int firstSlot = kSlotCount;
  int lastSlot = -1;
  for (std::size_t k = 0; k < payload.size() && k < addressBlock_.size(); ++k) {
    const int slot = static_cast<int>(addressBlock_[k]) - profile_.baseAddress;
    if (slot < 0 || slot >= kSlotCount) continue;  // not a slot of this ECU: dropped
    values_.rawSlotValues[static_cast<std::size_t>(slot)] = payload[k];
    values_.slotArrivals[static_cast<std::size_t>(slot)] = now_;
    firstSlot = std::min(firstSlot, slot);
    lastSlot = std::max(lastSlot, slot);
    if (!profile_.layoutLoaded) continue;  // raw values only: no layout to decode them by
    const int typeCode = profile_.slotTypes[static_cast<std::size_t>(slot)] & 0xFF;
    if (typeCode <= 48) decoder_.decode(typeCode, payload[k]);
  }
  if (dataAnswerListener_ && lastSlot >= firstSlot) {
    dataAnswerListener_(now_, firstSlot, lastSlot - firstSlot + 1);
  }
}

void EcuPoller::CountAnsweredBlock() {
  const int blocks = ReadBlocksPerCycle(profile_.baseAddress, profile_.endAddress);
  const int block = lastReadPosition_ / static_cast<int>(kReadBlockSize);
  if (blocks > 64 || block >= blocks) return;
  blocksAnswered_ |= std::uint64_t{1} << block;
  const std::uint64_t all = blocks == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << blocks) - 1;
  if (blocksAnswered_ != all) return;
  ++readCycles_;
  blocksAnswered_ = 0;
}

void EcuPoller::Schedule() {
  if (awaitingResponse_) {
    DeclareUnanswered();
  } else {
    SendNext();
  }
}

bool EcuPoller::SendNext() {
  if (identityWanted_) return Send(BuildIdentifyRequest(), Request::kIdentify);
  if (resetWanted_) return Send(BuildResetRequest(), Request::kReset);
  if (actuatorWanted_) {
    if (!Send(BuildActuatorCommand(actuatorMode_, actuatorValue_), Request::kActuator)) {
      return false;
    }
    actuatorSent_ = actuatorRaised_;
    return true;
  }
  if (!readingEnabled_) return false;
  const int position = fastest_ ? NextFastReadPosition() : readPosition_;
  const ReadRequest read = BuildReadRequest(profile_.baseAddress, position);
  if (!Send(read.frame, Request::kRead)) {
    RepeatRead(position);  // at an interval setting readPosition_ has not moved either
    return false;
  }
  repeatRead_ = false;
  addressBlock_ = read.addressBlock;
  lastReadPosition_ = position;
  if (fastest_) return true;
  readPosition_ += static_cast<int>(kReadBlockSize);
  if (readPosition_ > profile_.endAddress - profile_.baseAddress) readPosition_ = 0;
  return true;
}

void EcuPoller::RepeatRead(int position) {
  repeatRead_ = true;
  repeatPosition_ = position;
}

int EcuPoller::NextFastReadPosition() {
  if (repeatRead_) return repeatPosition_;
  const int blocks = ReadBlocksPerCycle(profile_.baseAddress, profile_.endAddress);
  if (scheduler_.blocks() != blocks) scheduler_.SetLayout(blocks);
  scheduler_.SetWatched(WatchedBlocks());
  return scheduler_.Next(exchangesPerSecond()) * static_cast<int>(kReadBlockSize);
}

std::uint64_t EcuPoller::WatchedBlocks() const {
  std::uint64_t blocks = 0;
  const int slots = std::min(SlotsRead(profile_), kSlotCount);
  for (int slot = 0; slot < slots; ++slot) {
    const int code = profile_.slotTypes[static_cast<std::size_t>(slot)];
    const bool decoded =
        profile_.layoutLoaded && code >= 0 && code < 64 && ((watchedCodes_ >> code) & 1U) != 0;
    if (decoded || ((watchedRawSlots_ >> slot) & 1U) != 0) {
      blocks |= std::uint64_t{1} << (slot / static_cast<int>(kReadBlockSize));
    }
  }
  return blocks;
}

void EcuPoller::DeclareUnanswered() {
  skipEcho_ = false;
  awaitingResponse_ = false;
  receiver_.Reset();
  if (lastRequest_ == Request::kRead) readPosition_ = lastReadPosition_;
  ++rxErrorCount_;
  health_.Miss(now_);
  const std::string text = ErrorText();
  panels_.SetStatusPanel(StatusBar::kMain, StatusPanel::kErrors, text);
  panels_.SetStatusPanel(StatusBar::kDataViewer, StatusPanel::kErrors, text);
}

bool EcuPoller::Send(const EcuFrame& frame, Request request) {
  const std::span<const std::uint8_t> bytes = frame.bytes();
  // The link takes a frame whole or not at all. Not taken, nothing is on its way: no answer
  // is awaited, and the request, still raised, goes out on the next due tick.
  if (link_.QueueBytes(bytes.data(), bytes.size()) != bytes.size()) return false;
  lastRequest_ = request;
  lastSent_ = frame;
  if (fastest_ && lastRequestAt_ != TimePoint{}) {
    const double period = std::chrono::duration<double>(now_ - lastRequestAt_).count();
    smoothedPeriodSeconds_ += (std::max(period, 1e-4) - smoothedPeriodSeconds_) / 8;
  }
  lastRequestAt_ = now_;
  health_.Request(now_, bytes.size());
  skipEcho_ = true;
  awaitingResponse_ = true;
  return true;
}

}  // namespace rizazovoz
