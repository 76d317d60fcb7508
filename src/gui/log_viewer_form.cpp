/*
 * Loads one or two logs or captures on a worker thread and lets the user browse them as lanes in
 * LogLanesView. The window owns all view state: the first and optional second table, the visible
 * range from_/to_, the cursors, the band and the second file's shift. Every change ends in Redraw,
 * which decimates the ticked channels into a LanesPicture and hands it to the view. The view's
 * signals come back as ZoomAround, Pan, ShowRange and PlaceCursor. RunInBackground runs one job at
 * a time. Results return to the GUI thread through queued invokeMethod calls, and a timer polls
 * progress from atomics the worker writes.
 */
#include "log_viewer_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "logview/capture_channels.h"
#include "logview/log_export.h"
#include "logview/log_reader.h"
#include "screen_placement.h"

namespace rizazovoz {
namespace {

// Only the first four channels start ticked; the rest can be ticked by hand.
constexpr int kLanesAtFirst = 4;
// ShowRange widens any shorter view to this width around its middle.
constexpr double kShortestView = 0.05;  // seconds: closer than this shows nothing more

// Gives the min and max over all rows of the column, used for lane ranges and tooltips.
MinMax WholeRange(const LogColumn& column) {
  return column.pyramid.Query(column.values, 0, column.values.size());
}

// Returns the first column with the exact name, or null when there is no table or no match.
const LogColumn* ColumnNamed(const LogTable* table, const std::string& name) {
  if (table == nullptr) return nullptr;
  for (const LogColumn& column : table->columns) {
    if (column.name == name) return &column;
  }
  return nullptr;
}

// NaN samples are shown as the fixed word NAN whatever the decimals.
QString ValueText(float value, int decimals) {
  return std::isnan(value) ? QStringLiteral("NAN") : QString::number(value, 'f', decimals);
}

}  // namespace

// Carries one read result from the worker to the GUI thread inside a shared_ptr captured by the
// queued call.
struct TLogViewerForm::Loaded {
  LogRead read;
  QString path;
  bool second = false;
};

TLogViewerForm::TLogViewerForm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("LogViewerForm"));
  setWindowTitle(QStringLiteral("Log Viewer"));

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open..."), this, &TLogViewerForm::OpenClick)
      ->setShortcut(QKeySequence::Open);
  file->addAction(QStringLiteral("Open &Second File..."), this, &TLogViewerForm::OpenSecondClick);
  file->addSeparator();
  file->addAction(QStringLiteral("Export View as &PNG..."), this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export View"), {},
                                                      QStringLiteral("PNG pictures (*.png)"));
    if (!path.isEmpty()) ExportPng(path);
  });
  file->addAction(QStringLiteral("Export Range as &CSV..."), this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Range"), {},
                                                      QStringLiteral("Log files (*.csv)"));
    if (!path.isEmpty()) ExportCsv(path);
  });
  file->addSeparator();
  file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->addAction(QStringLiteral("&Fit All"), this, &TLogViewerForm::FitAll)
      ->setShortcut(Qt::Key_Home);
  view->addAction(QStringLiteral("&Next Marker"), this, &TLogViewerForm::NextMarker)
      ->setShortcut(Qt::Key_N);
  view->addAction(QStringLiteral("&Previous Marker"), this, &TLogViewerForm::PreviousMarker)
      ->setShortcut(Qt::SHIFT | Qt::Key_N);

  auto* central = new QWidget(this);
  auto* splitter = new QSplitter(central);
  channels_ = new QListWidget(splitter);
  channels_->setObjectName(QStringLiteral("Channels"));
  channels_->setToolTip(QStringLiteral("Tick the channels to show in lanes"));
  lanes_ = new LogLanesView(splitter);
  splitter->addWidget(channels_);
  splitter->addWidget(lanes_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({150, 650});

  cursors_ = new QLabel(central);
  cursors_->setObjectName(QStringLiteral("Cursors"));
  cursors_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  offset_ = new QDoubleSpinBox(central);
  offset_->setObjectName(QStringLiteral("SecondShift"));
  offset_->setRange(-1e6, 1e6);
  offset_->setDecimals(3);
  offset_->setSuffix(QStringLiteral(" s"));
  offset_->setToolTip(
      QStringLiteral("How much later the second file is drawn (Ctrl+drag moves it)"));
  offset_->setEnabled(false);
  auto* offsetLabel = new QLabel(QStringLiteral("Second file shifted by"), central);
  offsetLabel->setBuddy(offset_);
  auto* controls = new QHBoxLayout;
  controls->addWidget(cursors_, 1);
  controls->addWidget(offsetLabel);
  controls->addWidget(offset_);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter, 1);
  layout->addLayout(controls);
  setCentralWidget(central);

  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("Info"));
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1000);
  progress_->setMaximumWidth(200);
  progress_->hide();
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelLoading"));
  cancel_->hide();
  statusBar()->addWidget(info_, 1);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(cancel_);

  connect(cancel_, &QPushButton::clicked, this, &TLogViewerForm::CancelLoading);
  connect(channels_, &QListWidget::itemChanged, this, &TLogViewerForm::Redraw);
  // setValue from code also emits this signal, so Ctrl-drags and the shift set on load reach
  // SetSecondOffset and Redraw through the spin box.
  connect(offset_, &QDoubleSpinBox::valueChanged, this, &TLogViewerForm::SetSecondOffset);
  connect(lanes_, &LogLanesView::zoomRequested, this, &TLogViewerForm::ZoomAround);
  connect(lanes_, &LogLanesView::panRequested, this, &TLogViewerForm::Pan);
  connect(lanes_, &LogLanesView::rangeChosen, this, [this](double from, double to) {
    band_.reset();
    ShowRange(from, to);
  });
  connect(lanes_, &LogLanesView::bandMoved, this, [this](double from, double to) {
    band_ = {from, to};
    Redraw();
  });
  connect(lanes_, &LogLanesView::cursorPlaced, this, &TLogViewerForm::PlaceCursor);
  // The drag delta is added to the current shift and passed through the spin box, so the box,
  // secondShift_ and the picture stay in step. The box also clamps the shift to plus or minus 1e6
  // s.
  connect(lanes_, &LogLanesView::secondFileDragged, this,
          [this](double seconds) { offset_->setValue(secondShift_ + seconds); });
  connect(lanes_, &LogLanesView::fitRequested, this, &TLogViewerForm::FitAll);
  // Rebuilding on resize keeps one decimated column per pixel of the new plot width.
  connect(lanes_, &LogLanesView::resized, this, &TLogViewerForm::Redraw);
  connect(&poll_, &QTimer::timeout, this, &TLogViewerForm::PollProgress);
  poll_.setInterval(100);
  resize(900, 520);
  ShowInfo();
}

// The worker captures this, so it is cancelled and joined before any member it uses is destroyed.
TLogViewerForm::~TLogViewerForm() {
  cancelRequested_.store(true);
  if (worker_.joinable()) worker_.join();
}

void TLogViewerForm::Present() { PresentBeside(*this, parentWidget()); }

void TLogViewerForm::OpenClick() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open Log"), {},
      QStringLiteral("Logs and captures (*.csv *.rzcap);;All files (*)"));
  if (!path.isEmpty()) Open(path, false);
}

void TLogViewerForm::OpenSecondClick() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open Second File"), {},
      QStringLiteral("Logs and captures (*.csv *.rzcap);;All files (*)"));
  if (!path.isEmpty()) Open(path, true);
}

void TLogViewerForm::Open(const QString& path, bool second) { StartReading({{path, second}}); }

void TLogViewerForm::OpenFiles(const QStringList& paths) {
  std::vector<std::pair<QString, bool>> files;
  // The first path becomes the first file and every later path is marked second, so among several
  // later files the last one read stays as the second.
  for (const QString& path : paths) files.emplace_back(path, !files.empty());
  StartReading(std::move(files));
}

// The files one after the other, each shown as soon as it is read.
void TLogViewerForm::StartReading(std::vector<std::pair<QString, bool>> files) {
  // The window is shown even when there is nothing to read.
  Present();
  if (files.empty()) return;
  message_ = QStringLiteral("Opening %1 ...").arg(QFileInfo(files.front().first).fileName());
  ShowInfo();
  RunInBackground([this, files = std::move(files)] {
    const auto progress = [this](double done) {
      // The progress fraction is stored as permille for the 0 to 1000 bar. Relaxed ordering is
      // enough because the value is only displayed.
      permille_.store(static_cast<int>(done * 1000), std::memory_order_relaxed);
    };
    for (const auto& [path, second] : files) {
      auto loaded = std::make_shared<Loaded>();
      const std::string file = path.toStdString();
      // A case-insensitive .rzcap extension selects the capture reader. Any other file is read as
      // a log.
      loaded->read = path.endsWith(QStringLiteral(".rzcap"), Qt::CaseInsensitive)
                         ? ReadCaptureChannels(file, {}, &cancelRequested_, progress)
                         : ReadLogFile(file, &cancelRequested_, progress);
      loaded->path = path;
      loaded->second = second;
      // A failed or cancelled read is still posted so its error can be shown, but the remaining
      // files are not read.
      const bool stop = !loaded->read.error.empty();
      QMetaObject::invokeMethod(
          this, [this, loaded] { Finished(loaded); }, Qt::QueuedConnection);
      if (stop) break;
    }
  });
}

// One piece of work at a time: a new one first stops the one before.
void TLogViewerForm::RunInBackground(std::function<void()> work) {
  // The order matters: the old job is told to stop and joined before the flags are reset. Clearing
  // the cancel flag first could let the old job run on, and it would then share worker_.
  cancelRequested_.store(true);
  if (worker_.joinable()) worker_.join();
  cancelRequested_.store(false);
  done_.store(false);
  permille_.store(0);
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    // done_ is set only after the work returns, including its queued posts, and PollProgress
    // relies on it to hide the bar.
    done_.store(true);
  });
  progress_->setValue(0);
  progress_->show();
  cancel_->show();
  poll_.start();
}

void TLogViewerForm::CancelLoading() { cancelRequested_.store(true); }

void TLogViewerForm::PollProgress() {
  progress_->setValue(permille_.load(std::memory_order_relaxed));
  if (!done_.load()) return;
  poll_.stop();
  progress_->hide();
  cancel_->hide();
}

void TLogViewerForm::Finished(const std::shared_ptr<Loaded>& loaded) {
  // Updates the bar at once. With more files still being read, done_ stays false and the bar
  // remains shown.
  PollProgress();
  const QString name = QFileInfo(loaded->path).fileName();
  if (!loaded->read.error.empty()) {
    // The reader's "Cancelled" error gets a friendlier message naming the file. Any other error is
    // shown as it is.
    message_ = loaded->read.error == "Cancelled" ? QStringLiteral("%1: opening cancelled").arg(name)
                                                 : QString::fromStdString(loaded->read.error);
    ShowInfo();
    return;
  }
  message_.clear();
  auto table = std::make_shared<const LogTable>(std::move(loaded->read.table));
  QString text = QStringLiteral("%1: %2 rows").arg(name).arg(table->rows());
  if (!table->markers.empty()) {
    text += table->markers.size() == 1
                ? QStringLiteral(", 1 marker (N)")
                : QStringLiteral(", %1 markers (N)").arg(table->markers.size());
  }
  if (const std::string skipped = loaded->read.SkippedText(); !skipped.empty()) {
    text += QStringLiteral(", ") + QString::fromStdString(skipped);
  }
  // A second file only becomes the overlay when a first file is loaded. Otherwise it is handled
  // like a first file.
  if (loaded->second && first_) {
    second_ = std::move(table);
    secondText_ = text;
    offset_->setEnabled(true);
    // Laid over from its own start: two drives compare from the moment each began.
    offset_->setValue(first_->StartSeconds() - second_->StartSeconds());
  } else {
    // A new first file drops any overlay and resets the shift, both cursors, the channel list and
    // the view range.
    first_ = std::move(table);
    second_.reset();
    firstText_ = text;
    secondText_.clear();
    offset_->setEnabled(false);
    secondShift_ = 0;
    cursor_.reset();
    secondCursor_.reset();
    ChannelsFrom(*first_);
    FitAll();
    lanes_->setFocus();  // the arrow keys pan at once
  }
  if (loaded->second) {
    secondName_ = name;
  } else {
    firstName_ = name;
    secondName_.clear();
  }
  setWindowTitle(QStringLiteral("Log Viewer - ") + firstName_ +
                 (secondName_.isEmpty() ? QString() : QStringLiteral(" and ") + secondName_));
  ShowInfo();
  Redraw();
}

void TLogViewerForm::ChannelsFrom(const LogTable& table) {
  // Blocking itemChanged avoids a Redraw for every added item while ranges_ is only half built.
  const QSignalBlocker quiet(channels_);
  channels_->clear();
  ranges_.clear();
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const LogColumn& column = table.columns[c];
    MinMax range = WholeRange(column);
    // A column with no usable values gets the range 0 to 1. ranges_ stays index-aligned with the
    // list rows and the table's columns.
    if (range.empty()) range = {0, 1};
    ranges_.emplace_back(range.min, range.max);
    auto* item = new QListWidgetItem(QString::fromStdString(column.name), channels_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(c < kLanesAtFirst ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(QStringLiteral("%1 to %2").arg(range.min).arg(range.max));
  }
}

// Fits the first file's time span, widened to include the second file's span after its shift.
void TLogViewerForm::FitAll() {
  if (!first_ || first_->rows() == 0) return;
  double from = first_->StartSeconds(), to = first_->EndSeconds();
  if (second_ && second_->rows() > 0) {
    from = std::min(from, second_->StartSeconds() + secondShift_);
    to = std::max(to, second_->EndSeconds() + secondShift_);
  }
  ShowRange(from, to);
}

void TLogViewerForm::ShowRange(double from, double to) {
  // The negated comparison also widens reversed ranges. For example, from 3 to 3.01 becomes 2.975
  // to 3.025 around the middle, 3.005.
  if (!(to - from >= kShortestView)) {
    const double middle = (from + to) / 2;
    from = middle - kShortestView / 2;
    to = middle + kShortestView / 2;
  }
  from_ = from;
  to_ = to;
  Redraw();
}

// The anchor keeps its place on screen. For example, with a view of 0 to 10, an anchor of 4 and a
// factor of 0.5, the new view is 2 to 7.
void TLogViewerForm::ZoomAround(double anchorSeconds, double factor) {
  ShowRange(anchorSeconds - (anchorSeconds - from_) * factor,
            anchorSeconds + (to_ - anchorSeconds) * factor);
}

void TLogViewerForm::Pan(double seconds) { ShowRange(from_ + seconds, to_ + seconds); }

void TLogViewerForm::PlaceCursor(double seconds, bool second) {
  (second ? secondCursor_ : cursor_) = seconds;
  Redraw();
}

void TLogViewerForm::SetSecondOffset(double seconds) {
  secondShift_ = seconds;
  Redraw();
}

void TLogViewerForm::NextMarker() {
  // Without cursor A, the search starts 1 ms before the left edge of the view.
  if (first_) CursorToMarker(first_->MarkerAfter(cursor_.value_or(from_ - 0.001)));
}

void TLogViewerForm::PreviousMarker() {
  // Without cursor A, the search starts 1 ms after the right edge of the view.
  if (first_) CursorToMarker(first_->MarkerBefore(cursor_.value_or(to_ + 0.001)));
}

void TLogViewerForm::CursorToMarker(std::optional<double> seconds) {
  if (!seconds) {
    statusBar()->showMessage(QStringLiteral("No further marker"), 2000);
    return;
  }
  cursor_ = *seconds;
  // A marker off screen recentres the view on it and keeps the current width.
  if (*seconds < from_ || *seconds > to_) {
    const double half = (to_ - from_) / 2;
    ShowRange(*seconds - half, *seconds + half);  // redraws
  } else {
    Redraw();
  }
}

QString TLogViewerForm::Reading(const LogColumn& column, const LogTable& table) const {
  // The column's index comes from its address, so column must be an element of table.columns.
  const std::size_t index = static_cast<std::size_t>(&column - table.columns.data());
  QString text;
  std::optional<std::pair<double, float>> a;
  for (const auto& [at, label] :
       {std::pair{cursor_, QStringLiteral("A")}, std::pair{secondCursor_, QStringLiteral("B")}}) {
    // The value is taken at the row nearest each cursor, A first and then B.
    if (!at || table.rows() == 0) continue;
    const std::size_t row = table.NearestRow(*at);
    const float value = table.columns[index].values[row];
    text += QStringLiteral("%1 %2  ").arg(label, ValueText(value, column.decimals));
    if (!a) {
      a = std::pair{table.Seconds(row), value};
    } else if (table.Seconds(row) != a->first) {
      const double change = static_cast<double>(value) - a->second;
      text += QStringLiteral("change %1, %2/s  ")
                  .arg(ValueText(static_cast<float>(change), column.decimals))
                  .arg(change / (table.Seconds(row) - a->first), 0, 'g', 4);
    }
  }
  if (cursor_ && secondCursor_) {
    // With both cursors set, min, max and mean cover the rows between them in either order.
    const RangeStats stats = StatsOf(table, index, std::min(*cursor_, *secondCursor_),
                                     std::max(*cursor_, *secondCursor_));
    if (stats.count > 0) {
      text += QStringLiteral("min %1 max %2 mean %3  ")
                  .arg(ValueText(stats.min, column.decimals), ValueText(stats.max, column.decimals),
                       QString::number(stats.mean, 'f', column.decimals + 1));
    }
  }
  if (cursor_ && second_ && second_->rows() > 0) {
    if (const LogColumn* other = ColumnNamed(second_.get(), column.name)) {
      // The second file is read at cursor A moved back by the shift, and only for a channel of the
      // same name.
      const std::size_t row = second_->NearestRow(*cursor_ - secondShift_);
      text += QStringLiteral("second %1").arg(ValueText(other->values[row], other->decimals));
    }
  }
  return text;
}

void TLogViewerForm::Redraw() {
  LanesPicture picture;
  picture.from = from_;
  picture.to = to_;
  picture.cursor = cursor_;
  picture.secondCursor = secondCursor_;
  picture.band = band_;
  if (first_) {
    // Marker times are stored in milliseconds and converted here to the seconds the view uses.
    for (const Marker& marker : first_->markers) {
      picture.markers.push_back(
          {static_cast<double>(marker.elapsedMs) / 1000.0, QString::fromStdString(marker.note)});
    }
    const int width = lanes_->PlotWidth();
    for (int i = 0; i < channels_->count(); ++i) {
      // List row i stands for column i of first_, which holds because ChannelsFrom builds the list
      // from first_.
      if (channels_->item(i)->checkState() != Qt::Checked) continue;
      const auto c = static_cast<std::size_t>(i);
      const LogColumn& column = first_->columns[c];
      LanePicture lane;
      lane.name = QString::fromStdString(column.name);
      lane.low = ranges_[c].first;
      lane.high = ranges_[c].second;
      lane.first = Decimate(*first_, c, from_, to_, width);
      if (const LogColumn* other = ColumnNamed(second_.get(), column.name)) {
        const MinMax range = WholeRange(*other);
        if (!range.empty()) {
          // A shared lane range makes both files' traces use the same vertical scale.
          lane.low = std::min(lane.low, range.min);
          lane.high = std::max(lane.high, range.max);
        }
        const auto j = static_cast<std::size_t>(other - second_->columns.data());
        // The second file is decimated over the view moved back by its shift. For example, a shift
        // of 7 with a view of 20 to 30 takes the second file's 13 to 23.
        lane.second = Decimate(*second_, j, from_ - secondShift_, to_ - secondShift_, width);
      }
      // A flat range is opened to one unit, so constant channels still draw.
      if (lane.high <= lane.low) lane.high = lane.low + 1;
      lane.reading = Reading(column, *first_);
      picture.lanes.push_back(std::move(lane));
    }
  }
  QString cursors;
  if (cursor_) cursors += QStringLiteral("A %1 s").arg(*cursor_, 0, 'f', 3);
  if (secondCursor_) cursors += QStringLiteral("   B %1 s").arg(*secondCursor_, 0, 'f', 3);
  if (cursor_ && secondCursor_) {
    cursors += QStringLiteral("   B - A %1 s").arg(*secondCursor_ - *cursor_, 0, 'f', 3);
  }
  cursors_->setText(cursors.isEmpty() ? QStringLiteral("Click for cursor A, right-click for B")
                                      : cursors);
  lanes_->SetPicture(std::move(picture));
}

void TLogViewerForm::ShowInfo() {
  QStringList parts;
  if (!firstText_.isEmpty()) parts << firstText_;
  if (!secondText_.isEmpty()) parts << QStringLiteral("second ") + secondText_;
  if (!message_.isEmpty()) parts << message_;
  // When nothing is loaded and there is no message, the status bar shows this hint.
  if (parts.isEmpty()) parts << QStringLiteral("File > Open a log (.csv) or a capture (.rzcap)");
  info_->setText(parts.join(QStringLiteral("  |  ")));
}

void TLogViewerForm::ExportPng(const QString& path) {
  // The picture is painted on the GUI thread from the view's current picture. Only the save runs
  // in the background, on a copy of the image.
  QImage image(lanes_->size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    PaintLanes(painter, image.rect(), lanes_->picture());
  }
  // Like any background job, this first stops a read that is still running.
  RunInBackground([this, image, path] {
    const QString outcome = image.save(path, "PNG") ? QStringLiteral("View written to %1").arg(path)
                                                    : QStringLiteral("Cannot write %1").arg(path);
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
          message_ = outcome;
          ShowInfo();
        },
        Qt::QueuedConnection);
  });
}

void TLogViewerForm::ExportCsv(const QString& path) {
  if (!first_) return;
  // The export covers the span between the two cursors when both are set, otherwise the visible
  // range.
  double from = from_, to = to_;
  if (cursor_ && secondCursor_) {
    from = std::min(*cursor_, *secondCursor_);
    to = std::max(*cursor_, *secondCursor_);
  }
  // The shared table pointer is copied into the job, so the table stays alive even if another file
  // replaces first_ before the write ends.
  RunInBackground([this, table = first_, from, to, path] {
    const std::optional<std::string> error = WriteLogRange(path.toStdString(), *table, from, to);
    const QString outcome = error ? QString::fromStdString(*error)
                                  : QStringLiteral("Rows from %1 s to %2 s written to %3")
                                        .arg(from, 0, 'f', 3)
                                        .arg(to, 0, 'f', 3)
                                        .arg(path);
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
          message_ = outcome;
          ShowInfo();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace rizazovoz
