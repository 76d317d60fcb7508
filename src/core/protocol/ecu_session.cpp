/*
 * Wires the session's parts together and turns the poller's link health into the live values' link
 * fields. The poller is handed the session itself as its identity listener and slot decoder, so
 * identity answers reach the supervisor and data bytes reach the slot decoder. Reset and actuator
 * commands are refused while not connected.
 */
#include "protocol/ecu_session.h"

#include <charconv>

namespace rizazovoz {

EcuSession::EcuSession(LinkPort& link, const DisplaySettings& settings, DashboardReadouts& readouts,
                       StatusPanels& panels, DashboardGauges& gauges, EcuWindows& windows,
                       UserMessages& messages)
    : link_(link),
      decoder_(values_, profile_, settings, readouts),
      setup_(profile_, settings, gauges, windows, panels, messages),
      poller_(link, profile_, values_, *this, *this, panels, messages),
      supervisor_(link, poller_, setup_, values_, panels, windows) {}

LinkFigures EcuSession::linkFigures(EcuPoller::TimePoint now) const {
  const std::string& text = supervisor_.baudRateText();
  std::uint32_t baud = 0;
  // Text that does not start with digits leaves baud at 0.
  std::from_chars(text.data(), text.data() + text.size(), baud);
  return poller_.linkHealth().At(now, baud);
}

void EcuSession::ShowLinkFigures(EcuPoller::TimePoint now) {
  if (now == EcuPoller::TimePoint{}) return;
  const LinkFigures figures = linkFigures(now);
  values_.linkRate = static_cast<float>(figures.exchangesPerSecond);
  values_.lineUsePercent = static_cast<float>(figures.lineUsePercent);
  // With no turnaround figure yet, 0 is shown.
  values_.turnaroundMs = static_cast<float>(figures.turnaroundMs.value_or(0));
  values_.linkMisses = figures.missesPerMinute;
}

bool EcuSession::RequestReset() {
  if (!connected()) return false;
  poller_.RequestReset();
  return true;
}

bool EcuSession::CommandActuator(ActuatorMode mode, int value) {
  if (!connected()) return false;
  poller_.CommandActuator(mode, value);
  return true;
}

}  // namespace rizazovoz
