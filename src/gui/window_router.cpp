/*
 * Forwards the session's news for the windows to the main status bar and to whichever secondary
 * windows have been attached. Every call on a secondary window first checks that window's pointer.
 * News for a window not yet attached is dropped, and the two logger queries return 0.
 */
#include "window_router.h"

#include "actuator_form.h"
#include "data_logger_form.h"
#include "data_viewer_form.h"
#include "ecu_id_form.h"
#include "fault_codes_form.h"
#include "status_form.h"

namespace rizazovoz {

void WindowRouter::SetStatusPanel(StatusBar bar, StatusPanel panel, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (bar == StatusBar::kMain) {
    // The panel enum's value is used directly as the panel's index in the main bar.
    mainStatusBar_.setPanelText(static_cast<int>(panel), shown);
  } else if (dataViewer_) {
    dataViewer_->SetStatusPanel(panel, shown);
  }
}

void WindowRouter::SetDataViewerFormatted(bool formatted) {
  if (dataViewer_) dataViewer_->SetMode(formatted);
}

void WindowRouter::HideMainShowDataViewer() {
  // Without the viewer, hiding the dashboard would leave no window at all.
  if (!dataViewer_) return;
  main_.hide();
  dataViewer_->Present();
}

void WindowRouter::SetLoggerChannelMode(bool named) {
  if (dataLogger_) dataLogger_->SetChannelMode(named);
}

void WindowRouter::StartLogging() {
  if (dataLogger_) dataLogger_->DL_Start_ButtonClick();
}

void WindowRouter::StopLogging() {
  if (dataLogger_) dataLogger_->DL_Stop_ButtonClick();
}

void WindowRouter::DropMarker() {
  if (dataLogger_) dataLogger_->DropMarkerClick();
}

void WindowRouter::DropMarker(const QString& note) {
  if (dataLogger_) dataLogger_->DropMarkerWithNote(note);
}

void WindowRouter::ShowRecordingMark(const QString& mark) {
  // The fifth panel, empty otherwise; it widens to the mark.
  mainStatusBar_.setPanelTextWidening(kRecordingPanel, mark);
}

void WindowRouter::AfterTick() {
  // Lets the actuator window look at the ECU after each exchange of the conversation.
  if (actuators_ != nullptr) actuators_->ObserveEcu();
}

std::uint64_t WindowRouter::LoggerTypeCodes() const {
  // Returns 0 when no logger is attached, so callers ask for nothing on the logger's behalf.
  return dataLogger_ ? dataLogger_->logger().WatchedTypeCodes() : 0;
}

std::uint64_t WindowRouter::LoggerRawSlots() const {
  return dataLogger_ ? dataLogger_->logger().WatchedRawSlots() : 0;
}

void WindowRouter::CloseWithProgram() {
  if (dataLogger_) dataLogger_->CloseWithProgram();
}

void WindowRouter::SetActuatorFlags(std::uint8_t flags) {
  if (actuators_) actuators_->EnableTests(flags);
}

void WindowRouter::SetFaultViewerEcuId(const std::string& identity) {
  if (faultCodes_) faultCodes_->SetIdentity(identity);
}

void WindowRouter::SetStatusViewerEcuId(const std::string& identity) {
  if (statusFlags_) statusFlags_->SetIdentity(identity);
}

void WindowRouter::ShowEcuId(const std::string& identity) {
  if (ecuId_) ecuId_->SetIdentity(identity);
  // The last step of every identity's handling: the ECU's layout is in place to judge by.
  if (dataLogger_) dataLogger_->MarkChannels();
}

}  // namespace rizazovoz
