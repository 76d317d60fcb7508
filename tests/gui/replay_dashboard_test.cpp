// The dashboard on a recorded ECU: connected as to the cable, it shows what the recording
// held at the player's position, and follows a seek.
#include <gtest/gtest.h>

#include <QAction>

#include "capture/capture_format.h"
#include "capture/capture_reader.h"
#include "capture/replay_answers.h"
#include "capture/replay_device_library.h"
#include "capture/replay_timeline.h"
#include "dashboard_form.h"
#include "ecudefs/ecu_profile.h"
#include "gui_test_support.h"
#include "kelvo_gauge.h"
#include "livedata/slot_encoder.h"
#include "panel_status_bar.h"
#include "protocol/ecu_frame.h"
#include "sim/clock.h"

namespace rizazovoz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ECU 1103 named at 0 s; its first eight slots (engine speed among them) read at 1 s with
// the engine at 1000 rpm, and at 5 s at 3000 rpm.
Capture RecordedDrive() {
  const EcuProfile profile = MakeEcuProfile("1103");
  const ReadRequest read = BuildReadRequest(profile.baseAddress, 0);
  const auto block = [&](double rpm) {
    std::array<std::uint8_t, 8> bytes{};
    for (int slot = 0; slot < 8; ++slot) {
      const int type = profile.slotTypes[static_cast<std::size_t>(slot)];
      // Only slots of type 4 or 5 are encoded from the given rpm; every other slot is encoded from
      // 0.
      bytes[static_cast<std::size_t>(slot)] =
          EncodeSlotByte(type, type == 4 || type == 5 ? rpm : 0, profile);
    }
    return EcuFrame::Make(0x13, bytes);
  };
  const std::uint8_t identity[] = {0x11, 0x03};
  Bytes payload;
  // Records store the time since the previous record, not absolute times, so the exchanges must be
  // added in ascending order: the read at 1'000'000 after the identity answer at 10'000 is stored
  // as 990'000.
  std::uint64_t last = 0;
  const auto add = [&](std::uint64_t micros, LineDirection direction, const EcuFrame& frame) {
    AppendRecord(payload, direction, micros - last, frame.bytes());
    last = micros;
  };
  // Each exchange records the request as sent and as received at the same instant, then its answer
  // 10 ms later; for the identity at 0 s that gives the deltas 0, 0 and 10'000.
  for (const auto& [micros, request, answer] :
       {std::tuple{0ull, BuildIdentifyRequest(), EcuFrame::Make(0x10, identity)},
        std::tuple{1'000'000ull, read.frame, block(1000)},
        std::tuple{5'000'000ull, read.frame, block(3000)}}) {
    add(micros, LineDirection::kSent, request);
    add(micros, LineDirection::kReceived, request);
    add(micros + 10'000, LineDirection::kReceived, answer);
  }
  Bytes file;
  AppendCaptureHeader(file, 0);
  AppendChunk(file, payload);
  return ParseCapture(file).capture;
}

TEST(ReplayDashboard, ShowsTheRecordingAtThePlayersPosition) {
  guitest::TestApplication();
  ManualClock clock;
  const Capture capture = RecordedDrive();
  ReplayTimeline timeline(clock, capture.durationMicros());
  // Paused, the position changes only through Seek, so each expected reading depends on the seek
  // alone and not on the manual clock.
  timeline.Pause();
  ReplayDeviceLibrary library(std::make_shared<ReplayAnswers>(capture), timeline);
  guitest::TempSettingsFile settings;
  TDashBoardForm form(library, settings.path());
  form.show();
  const auto panel = [&](int i) {
    return form.findChild<PanelStatusBar*>("DashBoardSB")->panelText(i);
  };
  const auto revs = [&] {
    return form.findChild<TKelvoGauge*>("RevCounter")->properties().progress;
  };

  form.findChild<QAction*>("Connect1")->trigger();
  ASSERT_TRUE(guitest::WaitFor([&] { return panel(1) == "Connected to ECU"; }));
  EXPECT_EQ(form.session().identityText(), "1103");
  // At 2 s the latest recorded answer is the 1000 rpm block, which arrived at 1.01 s.
  timeline.Seek(2'000'000);
  EXPECT_TRUE(guitest::WaitFor([&] { return revs() == 1000; })) << revs();
  // 5'010'000 is exactly when the 3000 rpm answer was recorded, so it counts as already received.
  timeline.Seek(5'010'000);
  EXPECT_TRUE(guitest::WaitFor([&] { return revs() == 3000; })) << revs();
  // Seeking backward must bring the earlier answer back rather than keep the newest one shown.
  timeline.Seek(4'000'000);  // back again
  EXPECT_TRUE(guitest::WaitFor([&] { return revs() == 1000; })) << revs();
  // None of the seeks, backward included, may count as bad data.
  EXPECT_EQ(panel(3), "Bad Data Count 0");
}

}  // namespace
}  // namespace rizazovoz
