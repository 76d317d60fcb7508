#pragma once
// The conversation with the ECU once the link is open, driven by the main window's 50 ms
// timer. Each tick takes the received bytes, cuts them into frames, drops the echo of the
// last request (the frame equal to it byte for byte; a data answer heard before that echo
// answers an earlier read and is dropped too), acts on each answer and, on every due tick,
// sends one request (identity,
// reset, actuator command, data read, in that priority) or counts the previous one as
// unanswered. One request is in flight at a time; a request flag stays raised until its
// answer is acted on, so an unanswered request is repeated.
//
// At the fastest sampling (opt-in) the ticks keep only the pace of the housekeeping: the
// next request goes out as soon as the previous answer has been handled and a guard gap has
// passed, and a request not answered within a timeout is a miss, counted as above and asked
// again. Reads follow the BlockScheduler, so that watched values come more often. The poller
// keeps no clock: each call is given the time, and NextServiceAt says when it wants the next.
//
// All conversation state, received bytes not yet parsed included, lives here: a modal box
// opened while an answer is handled runs further ticks before it returns, and those nested
// ticks carry on with the same conversation.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/user_messages.h"
#include "ecudefs/ecu_profile.h"
#include "livedata/live_values.h"
#include "protocol/block_scheduler.h"
#include "protocol/ecu_frame.h"
#include "protocol/frame_receiver.h"
#include "protocol/link_health.h"
#include "protocol/protocol_views.h"
#include "transport/link_port.h"

namespace rizazovoz {

// Receives the first two payload bytes of each identity answer.
class IdentityListener {
 public:
  virtual ~IdentityListener() = default;
  virtual void OnIdentityAnswer(std::uint8_t i0, std::uint8_t i1) = 0;
};

// Decodes one data byte by its slot's type code (0..48), after its raw value was stored.
class SlotByteDecoder {
 public:
  virtual ~SlotByteDecoder() = default;
  virtual void decode(int typeCode, std::uint8_t byte) = 0;
};

// The fastest sampling's two times. An ECU that needs a pause after its answer before it
// listens again wants a longer guard gap.
struct FastSampling {
  std::chrono::milliseconds guardGap{2};        // after an answer, before the next request
  std::chrono::milliseconds answerTimeout{60};  // after a request, before it counts as missed
};

class EcuPoller {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  static constexpr int kTimerIntervalMs = 50;
  static constexpr int kDefaultSampleIntervalMs = 100;

  // Everything passed in outlives the poller; the profile is read at every request and answer.
  EcuPoller(LinkPort& link, const EcuProfile& profile, LiveValues& values, SlotByteDecoder& decoder,
            IdentityListener& identity, StatusPanels& panels, UserMessages& messages);
  EcuPoller(const EcuPoller&) = delete;
  EcuPoller& operator=(const EcuPoller&) = delete;

  // One timer tick. With the link closed only the tick is counted. The time is needed only
  // at the fastest sampling.
  void Tick(bool linkOpen, TimePoint now = TimePoint{});
  // Between ticks, at the fastest sampling: bytes have arrived or NextServiceAt has come.
  // Takes and handles what has arrived, declares a request missed after the timeout, and
  // sends the next once the guard gap has passed. Does nothing at an interval setting.
  void Service(bool linkOpen, TimePoint now);
  // When Service next has something to do without new bytes: the end of the guard gap or
  // of the wait for an answer. Nothing at an interval setting or with nothing to send.
  std::optional<TimePoint> NextServiceAt() const;

  void RequestReset() { resetWanted_ = true; }
  void CommandActuator(ActuatorMode mode, int value);
  // Lowers the reset and actuator requests: the ECU they were meant for is gone, and they
  // must never reach whatever answers next.
  void WithdrawCommands();
  // Takes effect from the next tick. Intervals below the timer interval are raised to it.
  void SetSampleInterval(int milliseconds);
  // On: requests one after another as fast as the ECU answers. Off: the sample interval.
  void SetFastest(bool fastest);
  void SetFastSampling(const FastSampling& times) { fastTimes_ = times; }
  // What the user is watching, for the order of reads at the fastest sampling: bit c of
  // typeCodes is slot type code c (0..63), bit s of rawSlots is slot s read as a raw byte.
  void SetWatched(std::uint64_t typeCodes, std::uint64_t rawSlots);
  void RaiseIdentityRequest() { identityWanted_ = true; }
  void ClearIdentityRequest() { identityWanted_ = false; }
  // Enabling starts a read cycle afresh (readCycleCount).
  void SetReadingEnabled(bool enabled);

  int sampleIntervalMs() const { return sampleIntervalMs_; }
  bool fastest() const { return fastest_; }
  const FastSampling& fastSampling() const { return fastTimes_; }
  // "Sample Rate 100ms", or "Sample Rate Fastest".
  std::string SampleRateText() const;
  // The time the last request went out and the last answer was handled, as given to Tick or
  // Service (the epoch before the first).
  TimePoint lastRequestAt() const { return lastRequestAt_; }
  TimePoint lastAnswerAt() const { return lastAnswerAt_; }
  // Told of each data answer once its bytes are stored and decoded: the time it was handled
  // (as given to Tick or Service) and the slots it filled, [firstSlot, firstSlot + count).
  using DataAnswerListener = std::function<void(TimePoint at, int firstSlot, int count)>;
  void SetDataAnswerListener(DataAnswerListener listener) { dataAnswerListener_ = std::move(listener); }
  // Requests, echoes, answers and misses with their times, as figures of the link's health.
  const LinkHealth& linkHealth() const { return health_; }
  void ClearLinkHealth() { health_.Clear(); }
  // Exchanges a second at the fastest sampling, smoothed over the last few requests.
  double exchangesPerSecond() const;
  int ticksPerSample() const { return sampleIntervalMs_ / kTimerIntervalMs; }
  std::uint32_t tickCount() const { return tickCount_; }
  int rxErrorCount() const { return rxErrorCount_; }
  // Data answers stored into the slots since the poller was made.
  std::uint64_t dataAnswerCount() const { return dataAnswers_; }
  // Read cycles completed since the poller was made: each time every block of the ECU's
  // address range has been answered since reading was enabled or the last cycle completed.
  // A block asked for again and again (an ECU slower than the sample interval) completes none.
  std::uint64_t readCycleCount() const { return readCycles_; }
  // The fourth status panel's text: "Bad Data Count 0" until the first miss, then
  // "Rx Errors " and the count.
  std::string ErrorText() const;
  int readPosition() const { return readPosition_; }
  bool identityWanted() const { return identityWanted_; }
  bool resetWanted() const { return resetWanted_; }
  bool actuatorWanted() const { return actuatorWanted_; }
  bool readingEnabled() const { return readingEnabled_; }
  bool awaitingResponse() const { return awaitingResponse_; }

 private:
  enum class Request { kNone, kIdentify, kReset, kActuator, kRead };

  void TakeReceivedBytes();
  void FeedPendingBytes();
  void HandleFrame(const EcuFrame& frame);
  void StoreDataAnswer(const EcuFrame& frame);
  void CountAnsweredBlock();
  void Schedule();
  void DeclareUnanswered();
  bool Send(const EcuFrame& frame, Request request);
  // One request by priority. False when nothing went out.
  bool SendNext();
  void SendRead(int position);
  void FastStep();
  int NextFastReadPosition();
  void RepeatRead(int position);
  std::uint64_t WatchedBlocks() const;

  LinkPort& link_;
  const EcuProfile& profile_;
  LiveValues& values_;
  SlotByteDecoder& decoder_;
  IdentityListener& identity_;
  StatusPanels& panels_;
  UserMessages& messages_;

  std::uint32_t tickCount_ = 0;  // wraps after about 6.8 years of ticks
  int sampleIntervalMs_ = kDefaultSampleIntervalMs;
  bool identityWanted_ = false;
  bool resetWanted_ = false;
  bool actuatorWanted_ = false;
  ActuatorMode actuatorMode_ = ActuatorMode::Cancel;
  int actuatorValue_ = 0;
  // Each command raised is numbered; an acknowledgement ends the request only when it
  // answers the newest, so that Cancel pressed while a command is in flight is still sent.
  std::uint64_t actuatorRaised_ = 0;
  std::uint64_t actuatorSent_ = 0;
  bool readingEnabled_ = false;
  bool awaitingResponse_ = false;
  bool skipEcho_ = false;  // the last request has not been heard back yet
  EcuFrame lastSent_;
  int readPosition_ = 0;
  AddressBlock addressBlock_{};
  Request lastRequest_ = Request::kNone;
  int lastReadPosition_ = 0;  // the position the last read request was built from
  int rxErrorCount_ = 0;
  std::uint64_t dataAnswers_ = 0;
  std::uint64_t readCycles_ = 0;
  std::uint64_t blocksAnswered_ = 0;  // bit k: the block at read position 8k, this cycle
  FrameReceiver receiver_;

  // Bytes taken from the link but not yet fed: [pendingBegin_, pendingEnd_). Twice the ring
  // so that a nested tick can take a full ring behind what the interrupted tick left.
  std::array<std::uint8_t, 2 * kRingCapacity> pending_{};
  std::size_t pendingBegin_ = 0;
  std::size_t pendingEnd_ = 0;

  // Ticks are numbered as they start; a tick interrupted by a modal box leaves the due
  // request to a nested tick that has already sent one, instead of counting it as missed.
  std::uint64_t tickSerial_ = 0;
  std::uint64_t lastScheduledSerial_ = 0;

  // The fastest sampling.
  bool fastest_ = false;
  FastSampling fastTimes_;
  TimePoint now_{};  // the time of the call in progress
  TimePoint lastRequestAt_{};
  TimePoint lastAnswerAt_{};
  TimePoint nextSendAt_{};   // the guard gap ends
  bool repeatRead_ = false;  // a read went unanswered or unsent: ask for its block again
  int repeatPosition_ = 0;
  double smoothedPeriodSeconds_ = 0.1;  // between requests
  std::uint64_t watchedCodes_ = 0;
  std::uint64_t watchedRawSlots_ = 0;
  BlockScheduler scheduler_;
  LinkHealth health_;
  DataAnswerListener dataAnswerListener_;
};

}  // namespace rizazovoz
