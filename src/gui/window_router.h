#pragma once
// Where the ECU conversation's news for the windows goes: the main window's status bar, and
// each secondary window that follows the connected ECU. The main window owns the one router
// and hands it to the session; the secondary windows are attached as they are created.
#include <QMainWindow>
#include <QString>
#include <cstdint>

#include "panel_status_bar.h"
#include "protocol/protocol_views.h"

namespace rizazovoz {

// The logger's Start and Stop keys, in the logger and on the dashboard.
inline constexpr Qt::Key kStartLoggingKey = Qt::Key_F5;
inline constexpr Qt::Key kStopLoggingKey = Qt::Key_F6;
// A marker in the logger's recording under way, in the logger and on the dashboard.
inline constexpr Qt::Key kMarkerKey = Qt::Key_F7;
// The dashboard's fifth status panel, blank but for the logger's REC mark.
inline constexpr int kRecordingPanel = 4;

class TActuatorForm;
class TDataLoggerForm;
class TDataViewerForm;
class TECUIDForm;
class TFaultCodesForm;
class TStatusForm;

class WindowRouter final : public StatusPanels, public EcuWindows {
 public:
  WindowRouter(QMainWindow& mainWindow, PanelStatusBar& mainStatusBar)
      : main_(mainWindow), mainStatusBar_(mainStatusBar) {}

  void AttachDataViewer(TDataViewerForm& viewer) { dataViewer_ = &viewer; }
  void AttachDataLogger(TDataLoggerForm& logger) { dataLogger_ = &logger; }
  void AttachActuators(TActuatorForm& actuators) { actuators_ = &actuators; }
  void AttachFaultCodes(TFaultCodesForm& faults) { faultCodes_ = &faults; }
  void AttachStatusFlags(TStatusForm& status) { statusFlags_ = &status; }
  void AttachEcuId(TECUIDForm& ecuId) { ecuId_ = &ecuId; }

  // StatusPanels
  void SetStatusPanel(StatusBar bar, StatusPanel panel, const std::string& text) override;

  // EcuWindows
  void SetDataViewerFormatted(bool formatted) override;
  void HideMainShowDataViewer() override;
  void SetActuatorFlags(std::uint8_t flags) override;
  void SetFaultViewerEcuId(const std::string& identity) override;
  void SetStatusViewerEcuId(const std::string& identity) override;
  void ShowEcuId(const std::string& identity) override;
  void SetLoggerChannelMode(bool named) override;

  // The dashboard's keys for the logger's Start and Stop.
  void StartLogging();
  void StopLogging();
  // The dashboard's marker key: a marker, its note typed in the logger window.
  void DropMarker();
  // A marker with its note already known (a raised alarm's text).
  void DropMarker(const QString& note);
  // The logger's mark on the dashboard while it records ("REC 02:13"); empty when it does not.
  void ShowRecordingMark(const QString& mark);

  // After every tick of the ECU conversation.
  void AfterTick();
  // What the logger's four channels need read: type codes and raw slots (0 without it).
  std::uint64_t LoggerTypeCodes() const;
  std::uint64_t LoggerRawSlots() const;

  // The program is closing: the windows that keep something write it now.
  void CloseWithProgram();

 private:
  QMainWindow& main_;
  PanelStatusBar& mainStatusBar_;
  TDataViewerForm* dataViewer_ = nullptr;
  TDataLoggerForm* dataLogger_ = nullptr;
  TActuatorForm* actuators_ = nullptr;
  TFaultCodesForm* faultCodes_ = nullptr;
  TStatusForm* statusFlags_ = nullptr;
  TECUIDForm* ecuId_ = nullptr;
};

}  // namespace rizazovoz
