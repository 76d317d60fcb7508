#pragma once
// The player of a replayed capture (--replay): play and pause, the pace from 0.25 to 16
// times, a slider to seek through the recording, the position and length, and when the
// capture began. It moves the replay's timeline; the recorded ECU answers from wherever that
// stands, so every window follows. The slider and the times are refreshed by a timer.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <string>

#include "capture/replay_timeline.h"

namespace rizazovoz {

class TReplayPlayerForm final : public QWidget {
  Q_OBJECT

 public:
  // The timeline outlives the form. `note` is shown under the controls (a damaged capture).
  TReplayPlayerForm(ReplayTimeline& timeline, std::int64_t startUnixMicros, const std::string& note,
                    QWidget* parent = nullptr);

  void PlayPauseClick();
  void SpeedChange(int index);
  void Seek(int tenths);
  // Brings the slider, the times and the button up to the timeline.
  void Refresh();

 private:
  ReplayTimeline& timeline_;
  QPushButton* playPause_ = nullptr;
  QComboBox* speed_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* position_ = nullptr;
  QTimer refresh_;
};

}  // namespace rizazovoz
