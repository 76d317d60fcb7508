/*
 * Builds a tool window that drives a ReplayTimeline: a play/pause button, a speed list, a seek
 * slider in tenths of a second, the position and length, the start time and an optional note. User
 * actions call the timeline and then Refresh. A 100 ms timer also calls Refresh, which reads the
 * timeline back into the controls and pauses it once it has played to the end.
 */
#include "replay_player_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <ctime>

#include "capture/replay_time_text.h"
#include "logger/date_time_text.h"

namespace rizazovoz {
namespace {

// A combo index maps directly to an entry here.
constexpr std::array<double, 7> kSpeeds = {0.25, 0.5, 1, 2, 4, 8, 16};
// The index of 1× in kSpeeds, which is selected at the start.
constexpr int kNormalSpeed = 2;
constexpr std::int64_t kMicrosPerStep = 100'000;  // the slider moves in tenths of a second

// Truncates: 1,234,567 µs gives 12 tenths.
int Tenths(std::int64_t micros) { return static_cast<int>(micros / kMicrosPerStep); }

}  // namespace

TReplayPlayerForm::TReplayPlayerForm(ReplayTimeline& timeline, std::int64_t startUnixMicros,
                                     const std::string& note, QWidget* parent)
    : QWidget(parent, Qt::Tool), timeline_(timeline) {
  setObjectName(QStringLiteral("ReplayPlayerForm"));
  setWindowTitle(QStringLiteral("Replay"));

  playPause_ = new QPushButton(this);
  playPause_->setObjectName(QStringLiteral("PlayPauseBtn"));
  connect(playPause_, &QPushButton::clicked, this, &TReplayPlayerForm::PlayPauseClick);

  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("SpeedCB"));
  for (const double speed : kSpeeds) speed_->addItem(QString::number(speed) + QChar(0x00D7));
  speed_->setCurrentIndex(kNormalSpeed);
  connect(speed_, &QComboBox::currentIndexChanged, this, &TReplayPlayerForm::SpeedChange);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("SeekSlider"));
  // A duration of 95.38 s gives a range of 0 to 953.
  slider_->setRange(0, Tenths(timeline_.durationMicros()));
  slider_->setMinimumWidth(320);
  // Moves by the user only: the timer's own updates do not seek.
  connect(slider_, &QSlider::actionTriggered, this, [this] { Seek(slider_->sliderPosition()); });
  connect(slider_, &QSlider::sliderMoved, this, &TReplayPlayerForm::Seek);

  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("PositionLabel"));

  // The start time is kept only to the second; the microseconds are divided down to a time_t.
  auto* started = new QLabel(
      QStringLiteral("Recorded ") + QString::fromStdString(LocalDateTimeText(
                                        static_cast<std::time_t>(startUnixMicros / 1'000'000))),
      this);
  started->setObjectName(QStringLiteral("StartLabel"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(playPause_);
  controls->addWidget(speed_);
  controls->addWidget(slider_, 1);
  controls->addWidget(position_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(started);
  // An empty note adds no label at all.
  if (!note.empty()) {
    auto* damage = new QLabel(QString::fromStdString(note), this);
    damage->setObjectName(QStringLiteral("NoteLabel"));
    damage->setWordWrap(true);
    layout->addWidget(damage);
  }

  // Ten refreshes a second match the slider's steps of a tenth of a second.
  refresh_.setInterval(100);
  connect(&refresh_, &QTimer::timeout, this, &TReplayPlayerForm::Refresh);
  refresh_.start();
  // Filled in once here so that the controls are right before the first tick.
  Refresh();
}

void TReplayPlayerForm::PlayPauseClick() {
  // A timeline that is still flagged as playing but has reached the end counts as stopped, so the
  // button restarts it instead of pausing it.
  if (timeline_.playing() && !timeline_.finished()) {
    timeline_.Pause();
  } else {
    if (timeline_.finished()) timeline_.Seek(0);  // played to the end: from the start again
    timeline_.Play();
  }
  Refresh();
}

void TReplayPlayerForm::SpeedChange(int index) {
  // Ignores -1, which QComboBox reports when it has no current item.
  if (index >= 0 && index < static_cast<int>(kSpeeds.size())) {
    timeline_.SetSpeed(kSpeeds[static_cast<std::size_t>(index)]);
  }
}

void TReplayPlayerForm::Seek(int tenths) {
  // For example, 37 tenths seeks to 3,700,000 µs.
  timeline_.Seek(static_cast<std::int64_t>(tenths) * kMicrosPerStep);
  Refresh();
}

void TReplayPlayerForm::Refresh() {
  const std::int64_t position = timeline_.positionMicros();
  // At the end the player stops, so that Play starts the recording again.
  if (timeline_.playing() && timeline_.finished()) timeline_.Pause();
  const bool playing = timeline_.playing();
  playPause_->setText(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
  // While the user holds the slider, its position is left alone, so the drag is not pulled back to
  // the playing position.
  if (!slider_->isSliderDown()) {
    // Signals are blocked while the value is set, so nothing connected to the slider reacts to the
    // timer's update.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(Tenths(position));
  }
  position_->setText(QString::fromStdString(ReplayTimeText(position) + " / " +
                                            ReplayTimeText(timeline_.durationMicros())));
}

}  // namespace rizazovoz
