/*
 * Keeps the connection state, shown in the status panels, in step with the link. Each Supervise
 * call shows the link thread's status when it changes, then uses the status text, the open flag
 * and the state to decide whether to request an open. Connect, HoldLink and CloseLink only set
 * flags that later Supervise calls act on, while Disconnect also closes the link at once.
 * HandleIdentity ends a connect attempt and turns reading on. All state changes go through
 * SetState, and leaving kConnectedToEcu withdraws the poller's pending commands.
 */
#include "protocol/connection_supervisor.h"

#include "protocol/identity_text.h"
#include "text/integer_text.h"
#include "transport/baud_rate.h"

namespace rizazovoz {

namespace {
constexpr std::string_view kInterfacePresent = "RUZ Interface";
constexpr std::string_view kNoInterface = "No Interface";
}  // namespace

ConnectionSupervisor::ConnectionSupervisor(LinkPort& link, EcuPoller& poller, EcuSetup& setup,
                                           LiveValues& values, StatusPanels& panels,
                                           EcuWindows& windows)
    : link_(link),
      poller_(poller),
      setup_(setup),
      values_(values),
      panels_(panels),
      windows_(windows) {}

bool ConnectionSupervisor::Supervise() {
  const std::string status = link_.StatusText();
  // shownLinkStatus_ starts empty, so the first call always writes the panel.
  if (shownLinkStatus_ != status) {
    panels_.SetStatusPanel(StatusBar::kMain, StatusPanel::kLink, status);
    shownLinkStatus_ = status;
  }

  const bool open = link_.IsOpen();
  // While closing, nothing is opened and no ticks are counted; the open flag is still reported
  // until the link closes.
  if (closing_) return open;
  // The counter goes back to 0 whenever no connect is pending or the ECU is connected.
  ticksTrying_ = connectRequested_ && !connected() ? ticksTrying_ + 1 : 0;
  if (disconnected_ || held_) {
    // Neither flag changes the state; a false result keeps the poller from running.
    if (open) link_.RequestClose();
    return false;
  }

  bool openNeeded = false;
  // This is checked before the lost-link case, so a pending Connect raises the identity request
  // and moves to kTryingToConnect on every tick while the interface is listed.
  if (connectRequested_ && status == kInterfacePresent) {
    openNeeded = true;
    poller_.RaiseIdentityRequest();
    SetState(kTryingToConnect);
  } else if (state_ == kConnectedToEcu && (status == kNoInterface || !open)) {
    // The interface has gone, or the link thread closed it because it failed while still
    // listed (a cable that re-enumerated between two list reads, a port that hung up and
    // came straight back): either way, reopen and ask for the identity again.
    poller_.SetReadingEnabled(false);
    poller_.RaiseIdentityRequest();
    SetState(kWaitingToConnect);
  } else if (status == kInterfacePresent && state_ == kWaitingToConnect) {
    openNeeded = true;
  }

  // An open link is never asked to open again.
  if (!open && openNeeded) link_.RequestOpen(baudRateText_);
  return open;
}

BaudRateChange ConnectionSupervisor::ChangeBaudRate(std::string_view text) {
  const std::optional<std::int32_t> number = parseInteger(text);
  if (!number) return BaudRateChange::kNotAWholeNumber;
  // The cast is reached only for positive numbers, so comparing as unsigned is exact.
  if (*number < 1 || static_cast<std::uint32_t>(*number) > kHighestBaudRate) {
    return BaudRateChange::kNotABaudRate;
  }
  // Stored as plain digits, so " 19200 " is kept as "19200".
  std::string rate = std::to_string(*number);
  // A device that is not open takes the rate at its next open.
  if (link_.IsOpen() && link_.ChangeBaudRate(rate)) return BaudRateChange::kRefused;
  baudRateText_ = std::move(rate);
  return BaudRateChange::kApplied;
}

void ConnectionSupervisor::Connect() {
  // Only the first Connect of an attempt restarts the tick count and takes the error baseline, so
  // repeated Connects do not postpone the hint.
  if (!connectRequested_) {
    ticksTrying_ = 0;
    missesBeforeConnect_ = poller_.rxErrorCount();
  }
  connectRequested_ = true;
  disconnected_ = false;
}

void ConnectionSupervisor::Disconnect() {
  disconnected_ = true;
  connectRequested_ = false;
  poller_.SetReadingEnabled(false);
  poller_.ClearIdentityRequest();
  SetState(kNotConnected);  // withdraws a command not yet answered
  link_.RequestClose();
}

ConnectHint ConnectionSupervisor::connectHint() const {
  // No cable listed is reported in preference to unanswered requests.
  if (ticksTrying_ < kHintAfterTicks) return ConnectHint::kNone;
  if (shownLinkStatus_ == kNoInterface) return ConnectHint::kNoInterface;
  if (poller_.rxErrorCount() > missesBeforeConnect_) return ConnectHint::kNoAnswer;
  return ConnectHint::kNone;
}

bool ConnectionSupervisor::HoldLink(bool held) {
  // A release is always accepted; only taking hold is refused.
  if (held && connected()) return false;
  held_ = held;
  return true;
}

void ConnectionSupervisor::CloseLink() {
  closing_ = true;
  link_.RequestClose();
}

void ConnectionSupervisor::HandleIdentity(std::uint8_t i0, std::uint8_t i1) {
  // The identity request is cleared and the state set before the setup runs, and reading is turned
  // on only after the setup and the identity have been passed on.
  poller_.ClearIdentityRequest();
  connectRequested_ = false;
  identityText_ = IdentityText(i0, i1);
  SetState(kConnectedToEcu);
  panels_.SetStatusPanel(StatusBar::kDataViewer, StatusPanel::kConnection,
                         std::string(kConnectedToEcu));
  ecuClass_ = setup_.Run(identityText_, poller_.SampleRateText());
  windows_.SetFaultViewerEcuId(identityText_);
  values_.faultFlags[4] = 0;
  windows_.SetStatusViewerEcuId(identityText_);
  poller_.SetReadingEnabled(true);
  windows_.SetActuatorFlags(DataDefs::actuatorFlags(identityText_));
  windows_.ShowEcuId(identityText_);
}

void ConnectionSupervisor::SetState(std::string_view state) {
  // Setting the same state again writes no panel and withdraws nothing.
  if (state_ == state) return;
  // A reset or actuator command not yet answered was meant for the ECU that was connected.
  if (state_ == kConnectedToEcu) poller_.WithdrawCommands();
  state_ = state;
  panels_.SetStatusPanel(StatusBar::kMain, StatusPanel::kConnection, std::string(state));
}

}  // namespace rizazovoz
