#pragma once
// The whole ECU conversation as the main window holds it: the connection supervisor, the
// poller, the ECU profile, the live values and the slot decoder. The main window's 50 ms
// timer calls Tick(); its menus and dialogs call the commands; the other windows read the
// live values and the identity through the accessors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/user_messages.h"
#include "ecudefs/ecu_profile.h"
#include "livedata/dashboard_readouts.h"
#include "livedata/display_settings.h"
#include "livedata/live_values.h"
#include "livedata/slot_decoder.h"
#include "protocol/connection_supervisor.h"
#include "protocol/ecu_frame.h"
#include "protocol/ecu_poller.h"
#include "protocol/ecu_setup.h"
#include "protocol/protocol_views.h"
#include "transport/link_port.h"

namespace rizazovoz {

class EcuSession : private IdentityListener, private SlotByteDecoder {
 public:
  // Everything passed in outlives the session. The settings are read as they are at each
  // data byte and at each ECU setup.
  EcuSession(LinkPort& link, const DisplaySettings& settings, DashboardReadouts& readouts,
             StatusPanels& panels, DashboardGauges& gauges, EcuWindows& windows,
             UserMessages& messages);
  EcuSession(const EcuSession&) = delete;
  EcuSession& operator=(const EcuSession&) = delete;

  // One 50 ms timer tick: supervise the link, then, if it is open, poll. The time matters
  // only at the fastest sampling.
  void Tick(EcuPoller::TimePoint now = {}) {
    pollable_ = supervisor_.Supervise();
    poller_.Tick(pollable_, now);
    ShowLinkFigures(now);
  }
  // Between ticks at the fastest sampling: bytes have arrived, or the poller's
  // NextServiceAt has come. The link counts as the last tick found it.
  void Service(EcuPoller::TimePoint now) {
    poller_.Service(pollable_ && link_.IsOpen(), now);
    ShowLinkFigures(now);
  }
  // The link's health now, at the baud rate in use.
  LinkFigures linkFigures(EcuPoller::TimePoint now) const;
  std::optional<EcuPoller::TimePoint> NextServiceAt() const { return poller_.NextServiceAt(); }

  void Connect() {
    poller_.ClearLinkHealth();
    supervisor_.Connect();
  }
  void Disconnect() { supervisor_.Disconnect(); }
  ConnectHint connectHint() const { return supervisor_.connectHint(); }
  // Commands for the ECU are taken only while it is connected; false: refused, nothing
  // will be sent. One taken but not yet answered when the connection is lost is withdrawn.
  bool RequestReset();
  bool CommandActuator(ActuatorMode mode, int value);
  void SetSampleInterval(int milliseconds) { poller_.SetSampleInterval(milliseconds); }
  void SetFastest(bool fastest) { poller_.SetFastest(fastest); }
  void SetFastSampling(const FastSampling& times) { poller_.SetFastSampling(times); }
  void SetDataAnswerListener(EcuPoller::DataAnswerListener listener) {
    poller_.SetDataAnswerListener(std::move(listener));
  }
  void SetWatched(std::uint64_t typeCodes, std::uint64_t rawSlots) {
    poller_.SetWatched(typeCodes, rawSlots);
  }
  BaudRateChange ChangeBaudRate(std::string_view text) { return supervisor_.ChangeBaudRate(text); }
  // At program exit: closes the link for good.
  void CloseLink() { supervisor_.CloseLink(); }
  // Lends the interface to a connection diagnosis: see ConnectionSupervisor::HoldLink.
  bool HoldLink(bool held) { return supervisor_.HoldLink(held); }

  const LiveValues& values() const { return values_; }
  const EcuProfile& profile() const { return profile_; }
  const std::string& identityText() const { return supervisor_.identityText(); }
  std::string_view airflowKind() const { return profile_.airflowKind; }
  std::string_view idleAirKind() const { return profile_.idleAirKind; }
  std::string_view egrKind() const { return profile_.egrKind; }
  std::string_view connectionState() const { return supervisor_.connectionState(); }
  bool connected() const { return supervisor_.connected(); }
  const std::string& baudRateText() const { return supervisor_.baudRateText(); }
  const EcuPoller& poller() const { return poller_; }
  const ConnectionSupervisor& supervisor() const { return supervisor_; }

 private:
  void OnIdentityAnswer(std::uint8_t i0, std::uint8_t i1) override {
    supervisor_.HandleIdentity(i0, i1);
  }
  void decode(int typeCode, std::uint8_t byte) override { decoder_.decode(typeCode, byte); }
  // Into the live values' link fields, for the loggers. Not for untimed calls (a replay's).
  void ShowLinkFigures(EcuPoller::TimePoint now);

  LinkPort& link_;
  bool pollable_ = false;  // the last tick's verdict: the link is open for polling
  EcuProfile profile_;
  LiveValues values_;
  SlotDecoder decoder_;
  EcuSetup setup_;
  EcuPoller poller_;
  ConnectionSupervisor supervisor_;
};

}  // namespace rizazovoz
