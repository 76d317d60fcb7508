#pragma once
// The log viewer: a recorded log (a CSV file of the logger or rizazovoz-log, or a capture
// replayed into every channel) drawn in lanes on one time axis, to zoom to a moment and read
// every value at a cursor, and a second recording laid over it to compare two runs. Files
// are read off the user-interface thread, with progress and Cancel; the window only draws
// what the core worked out.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "log_lanes_view.h"
#include "logview/log_table.h"

namespace rizazovoz {

class TLogViewerForm final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TLogViewerForm(QWidget* parent = nullptr);
  ~TLogViewerForm() override;

  void Present();
  // Asks for a file and opens it (as the first, or as the one laid over it).
  void OpenClick();
  void OpenSecondClick();
  // Starts reading `path` in the background: a capture (.rzcap) or a log file.
  void Open(const QString& path, bool second = false);
  // One file, or two: the second laid over the first.
  void OpenFiles(const QStringList& paths);
  void CancelLoading();
  bool loading() const { return worker_.joinable() && !done_.load(); }

  void FitAll();
  void ZoomAround(double anchorSeconds, double factor);
  void ShowRange(double from, double to);
  void Pan(double seconds);
  void PlaceCursor(double seconds, bool second);
  void SetSecondOffset(double seconds);
  // Cursor A to the first file's next or previous marker (from the view's edge without a
  // cursor); the view follows when the marker lies outside it.
  void NextMarker();
  void PreviousMarker();

  // Writes the view as a picture, or the rows between the cursors (the whole view without
  // two cursors) as a log file, in the background; the outcome shows in the window.
  void ExportPng(const QString& path);
  void ExportCsv(const QString& path);

  const LogTable* first() const { return first_.get(); }
  const LogTable* second() const { return second_.get(); }
  LogLanesView& lanes() { return *lanes_; }
  QString infoText() const { return info_->text(); }
  double from() const { return from_; }
  double to() const { return to_; }

 private:
  struct Loaded;
  void StartReading(std::vector<std::pair<QString, bool>> files);
  void RunInBackground(std::function<void()> work);
  void Finished(const std::shared_ptr<Loaded>& loaded);
  void ChannelsFrom(const LogTable& table);
  void Redraw();
  QString Reading(const LogColumn& column, const LogTable& table) const;
  void ShowInfo();
  void PollProgress();
  void CursorToMarker(std::optional<double> seconds);

  LogLanesView* lanes_ = nullptr;
  QListWidget* channels_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* cursors_ = nullptr;
  QDoubleSpinBox* offset_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer poll_;

  std::shared_ptr<const LogTable> first_;
  std::shared_ptr<const LogTable> second_;
  QString firstName_;
  QString secondName_;
  QString firstText_;  // the file's name and what was skipped
  QString secondText_;
  QString message_;                              // the last error or export outcome
  std::vector<std::pair<float, float>> ranges_;  // each first column's lane range
  double from_ = 0;
  double to_ = 1;
  std::optional<double> cursor_;
  std::optional<double> secondCursor_;
  std::optional<std::pair<double, double>> band_;
  double secondShift_ = 0;  // the second file's times are drawn this much later

  std::thread worker_;
  std::atomic<bool> cancelRequested_{false};
  std::atomic<bool> done_{true};
  std::atomic<int> permille_{0};
};

}  // namespace rizazovoz
