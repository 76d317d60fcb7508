/*
 * Creates the dashboard, then each other window as its child, and attaches those that take routed
 * updates to its window router. It then wires the menu items to the windows' Present, the open-log
 * item to the log viewer's file prompt and the check-engine lamp to the fault codes, and sets up
 * Escape and the help key.
 */
#include "program_windows.h"

#include "text/decimal_separator.h"
#include "window_keys.h"

namespace rizazovoz {
namespace {

template <typename Window>
void ShowFromMenu(QAction* item, Window* window) {
  // Enables the item and connects it to the window's Present; with the window as receiver, Qt
  // drops the connection if the window goes first.
  item->setEnabled(true);
  QObject::connect(item, &QAction::triggered, window, &Window::Present);
}

}  // namespace

ProgramWindows::ProgramWindows(DeviceLibrary& devices, const ProgramWindowsSetup& setup)
    : dashboard_(std::make_unique<TDashBoardForm>(devices, setup.settingsPath)) {
  TDashBoardForm& main = *dashboard_;
  WindowRouter& router = main.router();
  const LiveValues& values = main.session().values();
  // Read once from the locale and handed to the logger, the data viewer and the actuator window.
  const char separator = decimalSeparatorFromLocale();
  // In the order the program has always created them; each is parented to the dashboard.
  dataLogger_ = new TDataLoggerForm(
      main, setup.settingsPath.parent_path() / kLoggerSettingsPath.filename(), separator, &main);
  router.AttachDataLogger(*dataLogger_);
  dataViewer_ = new TDataViewerForm(main, separator, &main);
  router.AttachDataViewer(*dataViewer_);
  units_ = new TUnitsSelForm(main, &main);
  faultCodes_ = new TFaultCodesForm(values, &main);
  router.AttachFaultCodes(*faultCodes_);
  sampleRate_ = new TSampleRateForm(main, &main);
  statusFlags_ = new TStatusForm(values, &main);
  router.AttachStatusFlags(*statusFlags_);
  actuators_ = new TActuatorForm(main, separator, &main);
  router.AttachActuators(*actuators_);
  help_ = new THelpForm(setup.userManual, &main);
  ecuId_ = new TECUIDForm(&main);
  router.AttachEcuId(*ecuId_);
  comms_ =
      new TCommsForm(main, &main);  // after the others: it shows the baud rate the settings gave
  diagnosis_ = new TDiagnosisForm(
      main,
      [&main, startup = setup.startup] {
        return MakeDiagnosisSetup(startup, main.BaudRateText().toStdString());
      },
      &main);

  alarms_ = new TAlarmsForm(main, &main);
  logViewer_ = new TLogViewerForm(&main);
  workshopReport_ = new TWorkshopReportForm(main, *actuators_, *dataLogger_, &main);

  const DashboardMenuActions& menu = main.menuActions();
  // The open-log item is tied to OpenClick rather than Present, so it asks for a file first.
  menu.openLog->setEnabled(true);
  QObject::connect(menu.openLog, &QAction::triggered, logViewer_, &TLogViewerForm::OpenClick);
  ShowFromMenu(menu.workshopReport, workshopReport_);
  ShowFromMenu(menu.dataViewer, dataViewer_);
  ShowFromMenu(menu.dataLogger, dataLogger_);
  ShowFromMenu(menu.controls, actuators_);
  ShowFromMenu(menu.faultCodes, faultCodes_);
  ShowFromMenu(menu.statusFlags, statusFlags_);
  ShowFromMenu(menu.ecuId, ecuId_);
  // The check-engine lamp opens the fault code viewer.
  QObject::connect(main.controls().milLabel, &ClickableLabel::clicked, faultCodes_,
                   &TFaultCodesForm::Present);
  ShowFromMenu(menu.baudRate, comms_);
  ShowFromMenu(menu.sampleRate, sampleRate_);
  ShowFromMenu(menu.diagnose, diagnosis_);
  ShowFromMenu(menu.units, units_);
  ShowFromMenu(menu.alarms, alarms_);
  ShowFromMenu(menu.help, help_);

  // Seven of the windows are made to close on Escape.
  for (QWidget* window : std::initializer_list<QWidget*>{dataLogger_, dataViewer_, faultCodes_,
                                                         statusFlags_, actuators_, ecuId_,
                                                         logViewer_}) {
    CloseOnEscape(*window);
  }
  OnHelpKey(main, [help = help_] { help->OpenManual(); });
}

}  // namespace rizazovoz
