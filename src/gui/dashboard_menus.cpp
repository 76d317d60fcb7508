/*
 * Builds the dashboard's menu bar of six menus, with File, View, Comms, Options, Command and Help
 * in that order. Each item gets an object name. Items start disabled unless asked otherwise, so
 * only Exit, Connect, Disconnect, Reset ECU and the two protocol entries are enabled here. The
 * pointers come back in DashboardMenuActions for the form to enable and connect.
 */
#include "dashboard_menus.h"

#include <QMenu>

namespace rizazovoz {
namespace {

// New items default to disabled. A caller passes true only for the items that work before any
// secondary window exists.
QAction* addItem(QMenu* menu, const char* name, const char* caption, bool enabled = false) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  return action;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

DashboardMenuActions buildDashboardMenus(QMenuBar* bar) {
  DashboardMenuActions a;
  // Every menu opens with Alt and its underlined letter.
  QMenu* file = addMenu(bar, "File1", "&File");
  a.openLog = addItem(file, "OpenLog1", "&Open Log...");
  a.workshopReport = addItem(file, "WorkshopReport1", "&Workshop Report...");
  file->addSeparator();
  a.exit = addItem(file, "Exit1", "E&xit", true);
  // The hint shows as a tool tip: in the status bar it would blank the five panels.
  a.exit->setToolTip(QStringLiteral("Quits the application"));
  file->setToolTipsVisible(true);

  QMenu* view = addMenu(bar, "View1", "&View");
  a.dataViewer = addItem(view, "DataViewer1", "DataViewer");
  a.dataLogger = addItem(view, "DataLogger1", "DataLogger");
  a.faultCodes = addItem(view, "FaultCodes1", "FaultCodes");
  a.statusFlags = addItem(view, "StatusFlags1", "Status Flags");
  a.controls = addItem(view, "Controls1", "Controls");
  a.ecuId = addItem(view, "ECUID1", "ECU ID");

  QMenu* comms = addMenu(bar, "Comms1", "&Comms");
  a.connect = addItem(comms, "Connect1", "Connect", true);
  a.disconnect = addItem(comms, "Disconnect1", "Disconnect", true);
  a.baudRate = addItem(comms, "BaudRate1", "Baud Rate");
  a.sampleRate = addItem(comms, "SampleRate1", "Sample Rate");
  a.diagnose = addItem(comms, "DiagnoseConnection1", "&Diagnose Connection...");
  // The two protocol entries are enabled, but the sub-menu's own action is disabled below, so
  // neither entry can be reached.
  QMenu* protocol = comms->addMenu(QStringLiteral("Protocol"));
  protocol->setObjectName(QStringLiteral("Protocol1"));
  // These entries are not kept in DashboardMenuActions, because nothing connects them.
  addItem(protocol, "RUZ1", "RUZ", true);
  addItem(protocol, "ISO91411", "ISO9141", true);
  a.protocol = protocol->menuAction();
  a.protocol->setEnabled(false);

  QMenu* options = addMenu(bar, "Options1", "&Options");
  a.units = addItem(options, "Units1", "Units");
  a.alarms = addItem(options, "Alarms1", "&Alarms...");

  QMenu* command = addMenu(bar, "Command1", "Co&mmand");
  a.resetEcu = addItem(command, "ResetECU1", "Reset ECU", true);

  QMenu* help = addMenu(bar, "Help1", "&Help");
  a.help = addItem(help, "Help2", "Help");
  return a;
}

}  // namespace rizazovoz
