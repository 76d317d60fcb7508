#pragma once
// Comms > Diagnose Connection: the connection report, check by check as each is decided,
// with a button that copies it for a message to whoever helps. It borrows the interface
// from the dashboard (whose link closes meanwhile) and gives it back when done or hidden;
// while an ECU is connected it only says that the connection works.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "diagnosis/connection_doctor.h"
#include "diagnosis_setup.h"

namespace rizazovoz {

class TDashBoardForm;

class TDiagnosisForm final : public QDialog {
  Q_OBJECT

 public:
  // Makes the devices and options for one run, as the command line and settings stand then.
  using SetupMaker = std::function<DiagnosisSetup()>;

  TDiagnosisForm(TDashBoardForm& main, SetupMaker makeSetup, QWidget* parent);
  ~TDiagnosisForm() override;

  // Shows the window and starts a run, unless one is under way.
  void Present();
  void RunAgainBtnClick();
  void CopyReportBtnClick();
  void Timer1Timer();
  bool running() const { return stage_ != Stage::kIdle; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  enum class Stage { kIdle, kWaitingForLink, kRunning };

  void Start();
  void Show(const QString& state);
  // Ends a run, finished or not: the devices are closed and the link given back.
  void Stop();

  TDashBoardForm& main_;
  const SetupMaker makeSetup_;
  QLabel* state_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* runAgain_ = nullptr;
  QTimer* timer_ = nullptr;
  Stage stage_ = Stage::kIdle;
  std::optional<DiagnosisSetup> setup_;
  std::unique_ptr<ConnectionDoctor> doctor_;
  QString heading_;
};

}  // namespace rizazovoz
