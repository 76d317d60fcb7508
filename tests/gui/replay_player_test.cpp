// The replay's player as a user works it: its controls move the timeline the recorded ECU
// answers from, and it shows where the replay stands.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "capture/replay_timeline.h"
#include "gui_test_support.h"
#include "replay_player_form.h"
#include "sim/clock.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;

class ReplayPlayer : public ::testing::Test {
 protected:
  template <typename T>
  T* Find(const char* name) {
    T* widget = form_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QApplication& app_ = guitest::TestApplication();  // before any widget
  ManualClock clock_;
  ReplayTimeline timeline_{clock_, 90'000'000};  // a minute and a half
  TReplayPlayerForm form_{timeline_, 0, "damaged after 90.0 s"};
};

TEST_F(ReplayPlayer, PausesPlaysAndShowsThePosition) {
  auto* button = Find<QPushButton>("PlayPauseBtn");
  auto* position = Find<QLabel>("PositionLabel");
  EXPECT_EQ(button->text(), "Pause");
  EXPECT_EQ(position->text(), "0:00.0 / 1:30.0");
  EXPECT_EQ(Find<QLabel>("NoteLabel")->text(), "damaged after 90.0 s");

  clock_.Advance(12s);
  button->click();
  EXPECT_FALSE(timeline_.playing());
  EXPECT_EQ(button->text(), "Play");
  EXPECT_EQ(position->text(), "0:12.0 / 1:30.0");
  EXPECT_EQ(Find<QSlider>("SeekSlider")->value(), 120);
  clock_.Advance(5s);
  button->click();
  clock_.Advance(1s);
  EXPECT_EQ(timeline_.positionMicros(), 13'000'000);
}

TEST_F(ReplayPlayer, SeeksAndChangesPace) {
  auto* slider = Find<QSlider>("SeekSlider");
  slider->setSliderPosition(0);
  slider->triggerAction(QAbstractSlider::SliderPageStepAdd);  // as a click beside the handle
  EXPECT_EQ(timeline_.positionMicros(), slider->pageStep() * 100'000);
  slider->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(timeline_.positionMicros(), 90'000'000);

  auto* speed = Find<QComboBox>("SpeedCB");
  ASSERT_EQ(speed->count(), 7);
  EXPECT_EQ(speed->currentText(), QString::fromUtf8("1×"));
  speed->setCurrentIndex(6);
  EXPECT_EQ(timeline_.speed(), 16);
  speed->setCurrentIndex(0);
  EXPECT_EQ(timeline_.speed(), 0.25);
}

// Played to the end, the player stops there; Play starts the recording again.
TEST_F(ReplayPlayer, StopsAtTheEndAndPlaysAgainFromTheStart) {
  auto* button = Find<QPushButton>("PlayPauseBtn");
  clock_.Advance(100s);
  form_.Refresh();
  EXPECT_FALSE(timeline_.playing());
  EXPECT_EQ(button->text(), "Play");
  button->click();
  EXPECT_TRUE(timeline_.playing());
  EXPECT_EQ(timeline_.positionMicros(), 0);
}

}  // namespace
}  // namespace rizazovoz
