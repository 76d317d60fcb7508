#pragma once
// File > Workshop Report...: the technician's and the vehicle's notes and a file name; "Write
// Report" takes the ECU's state as it is now, the actuator tests judged so far and the
// logger's graphs, and writes the report as a PDF and, beside it, as an HTML copy. The files
// are written on a thread of their own; the dialog says when they are there.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <thread>

#include "option_dialog.h"
#include "report/workshop_report.h"

namespace rizazovoz {

class TDashBoardForm;
class TActuatorForm;
class TDataLoggerForm;

class TWorkshopReportForm final : public OptionDialog {
  Q_OBJECT

 public:
  TWorkshopReportForm(TDashBoardForm& main, const TActuatorForm& actuators,
                      const TDataLoggerForm& logger, QWidget* parent);
  ~TWorkshopReportForm() override;

  // What the report holds if written now, dated `dateTime`.
  WorkshopSession Session(const std::string& dateTime) const;
  void WriteBtnClick();

 private:
  void BrowseBtnClick();
  void Written(const QString& message, bool failed);

  TDashBoardForm& main_;
  const TActuatorForm& actuators_;
  const TDataLoggerForm& logger_;
  QPlainTextEdit* technician_ = nullptr;
  QPlainTextEdit* vehicle_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QPushButton* write_ = nullptr;
  QLabel* outcome_ = nullptr;
  std::thread writer_;
};

}  // namespace rizazovoz
