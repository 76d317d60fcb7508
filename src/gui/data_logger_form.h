#pragma once
// The data logger: four chosen parameters sampled on a timer of the window's own, each shown
// as a value and a scrolling graph with scale and time labels, and recorded to kelvolog.csv
// from Start to Stop. The sampling, the labels' texts and the recording are the core's
// DataLogger; this window puts them on its controls.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "frame_gate.h"
#include "logger/data_logger.h"
#include "logger_graph.h"
#include "marker_note_edit.h"
#include "panel_status_bar.h"
#include "queued_message_boxes.h"
#include "sel_dir_form.h"
#include "selector_combo.h"

namespace rizazovoz {

class TDashBoardForm;

class TDataLoggerForm final : public QMainWindow {
  Q_OBJECT

 public:
  // The settings are read from `settingsPath` now and written there whenever the window
  // closes.
  TDataLoggerForm(TDashBoardForm& main, std::filesystem::path settingsPath, char decimalSeparator,
                  QWidget* parent);

  // From the ECU setup: named parameters, or raw address channels.
  void SetChannelMode(bool named);
  // An ECU has named itself: the selectors mark the names and entries it does not feed.
  void MarkChannels();
  // The program is ending: a recording under way is written as Stop would, then the
  // settings.
  void CloseWithProgram();
  void SetLogPath(const QString& folder);
  void Present();
  // Sizes the window for `usable` (a screen's usable area): its natural size where that holds
  // it, else smaller with the channel rows scrolling, and the time base, Start, Stop and the
  // status bar in view below them.
  void FitInside(const QRect& usable);

  void DL_Start_ButtonClick();
  void DL_Stop_ButtonClick();
  // The marker key: a marker in the recording under way, its note typed in the field that
  // opens for it.
  void DropMarkerClick();
  // A marker whose note is known (a raised alarm's text).
  void DropMarkerWithNote(const QString& note);
  // Where markers go besides the recording: the capture the session records, if any.
  using MarkerCapture =
      std::function<void(const std::string& note, std::chrono::steady_clock::time_point at)>;
  void SetMarkerCapture(MarkerCapture capture) { markerCapture_ = std::move(capture); }
  void LogTimer1Timer();
  void SetPathClick();

  const DataLogger& logger() const { return logger_; }
  TSelDirForm& folderChooser() { return *folderChooser_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Row {
    SelectorCombo* selector = nullptr;
    QLabel* value = nullptr;
    QLabel* max = nullptr;
    QLabel* min = nullptr;
    LoggerGraph* graph = nullptr;
    std::array<QLabel*, 5> times{};  // T0 ... T4
  };

  void BuildRow(QWidget* area, std::size_t channel);
  QWidget* BuildControls();
  void BuildTriggerControls(QWidget* controls);
  void BuildMenus();
  // The trigger as the controls show it becomes the logger's.
  void TakeTrigger();
  void ShowTrigger();
  // The marker waiting for its note gets `note` (may be empty) and goes to the capture.
  void KeepMarkerNote(const QString& note);
  // The waiting marker keeps what is typed so far (before another marker, Stop, the end).
  void KeepTypedNote();
  void FillSelectors();
  // What the selector shows becomes the channel (the time base, when it is one).
  void TakeChannel(std::size_t channel);
  void TakeTimeBase();
  // A channel name that will not follow the engine: why, for the user.
  struct ChannelMark {
    ChannelSource source;
    QString warning;  // empty for a channel that reads
  };
  ChannelMark MarkOf(const std::string& name) const;
  // Marks the name the selector shows (its text colour and tooltip).
  void MarkSelector(std::size_t channel);
  void ShowSampleInterval();
  void EnableChoices(bool enabled);
  void ShowStop(const StopOutcome& outcome);
  // Panel 2 and the link to the folder: the file a Stop wrote, or the file's name.
  void ShowSavedFile(const std::filesystem::path& file);
  void ShowOutputFileName();
  // The dashboard's mark of a recording under way and its time; cleared when none runs.
  void ShowRecordingMark();
  // The labels of the last sample, written when the window's frame is due.
  void ShowTexts();
  void WriteSettings();
  void RecoverCrashedRecordings();

  TDashBoardForm& main_;
  const std::filesystem::path settingsPath_;
  const char separator_;
  DataLogger logger_;
  std::array<Row, kLoggerChannels> rows_;
  SelectorCombo* timeBase_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QCheckBox* saveToFile_ = nullptr;
  QPushButton* marker_ = nullptr;
  MarkerNoteEdit* markerNote_ = nullptr;
  QCheckBox* triggerOn_ = nullptr;
  QLineEdit* triggerCondition_ = nullptr;
  QSpinBox* triggerPre_ = nullptr;
  QSpinBox* triggerPost_ = nullptr;
  QCheckBox* triggerRearm_ = nullptr;
  struct PendingMarker {
    std::size_t index = 0;
    std::chrono::steady_clock::time_point at;
  };
  std::optional<PendingMarker> pendingMarker_;  // dropped, its note not yet typed
  MarkerCapture markerCapture_;
  QAction* decimalComma_ = nullptr;
  PanelStatusBar* statusBar_ = nullptr;
  QLabel* openFolder_ = nullptr;  // a link to the folder of the file a Stop wrote
  QueuedMessageBoxes* messages_ = nullptr;
  TSelDirForm* folderChooser_ = nullptr;
  QTimer* timer_ = nullptr;
  QTimer* recordingMark_ = nullptr;  // ticks while a recording runs
  std::chrono::steady_clock::time_point recordingSince_{};
  std::optional<TickTexts> textsToShow_;
  FrameGate* showTexts_ = nullptr;
};

}  // namespace rizazovoz
