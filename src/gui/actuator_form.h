#pragma once
// The actuator tests window: choose a test from the View menu, enter a value where it takes
// one, Set sends it and Cancel ends it, while four monitors show how the engine responds.
// The choices and the commands are the core's actuator panel's; the main window sends them.
// Each test is watched from Set until a few seconds after Cancel and judged: the verdict is
// shown under the monitors and kept, with its readings, for the workshop report.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "actuators/actuator_activity.h"
#include "actuators/actuator_tests.h"
#include "actuators/actuator_verdict.h"
#include "actuators/test_recording.h"

namespace rizazovoz {

class TDashBoardForm;

class TActuatorForm final : public QMainWindow {
  Q_OBJECT

 public:
  TActuatorForm(TDashBoardForm& main, char decimalSeparator, QWidget* parent);

  // The ECU's actuator flags: each set bit offers its test. Nothing withdraws one again.
  void EnableTests(std::uint8_t flags);
  void Present();

  void ChooseTest(int test);  // what each of the View menu's items does
  void SetBtnClick();
  void CancelBtnClick();
  // The monitors and the test under way, while the window is shown.
  void Timer1Timer();
  // After every poll: follows what the ECU holds, shown or not.
  void ObserveEcu();

  const ActuatorPanel& panel() const { return panel_; }
  // The tests judged since the program started, oldest first.
  const std::vector<JudgedTest>& judgedTests() const { return judged_; }
  const ActuatorActivity& activity() const { return activity_; }

 private:
  void ShowTitle(const QString& title);
  void Command(const ActuatorCommand& command);
  void ShowActivity();
  void ShowVerdict(const QString& text);
  double Now() const;

  TDashBoardForm& main_;
  const char separator_;
  ActuatorPanel panel_;
  ActuatorActivity activity_;
  TestRecorder recorder_;
  std::vector<JudgedTest> judged_;
  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::array<QAction*, 8> testItems_{};
  QLabel* title_ = nullptr;
  QGroupBox* commandBox_ = nullptr;
  QLineEdit* entry_ = nullptr;
  QPushButton* set_ = nullptr;
  QLabel* activityLabel_ = nullptr;  // what the ECU is doing with the tests
  QLabel* verdictLabel_ = nullptr;   // how the last test went
  std::array<QGroupBox*, 4> monitorBoxes_{};
  std::array<QLabel*, 4> monitors_{};
  QTimer* timer_ = nullptr;
};

}  // namespace rizazovoz
