/*
 * Replays a capture through a complete EcuSession and turns what it decodes into a log table. The
 * recorded answers reach the session through the replay device library, a D2xx thread and a
 * lockstep link. Time comes from a stepped clock, whose test holds while no link exists or while
 * the link reports itself settled. A RowGate decides when the ECU has been read through. From its
 * first opening a row falls due each interval, and only rows due while the gate is open are
 * stored.
 */
#include "logview/capture_channels.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "capture/capture_reader.h"
#include "capture/lockstep_link.h"
#include "capture/log_clock.h"
#include "capture/replay_answers.h"
#include "capture/replay_device_library.h"
#include "capture/replay_timeline.h"
#include "livedata/dashboard_readouts.h"
#include "logger/channel_lists.h"
#include "logger/date_time_text.h"
#include "logger/parameter_table.h"
#include "logger/row_gate.h"
#include "protocol/ecu_session.h"
#include "transport/d2xx_thread.h"

namespace rizazovoz {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 50ms;  // the poller's timer, as in the window

// Nothing of the session is shown while a capture is read.
class UnseenViews final : public StatusPanels,
                          public DashboardGauges,
                          public EcuWindows,
                          public UserMessages {
 public:
  void SetStatusPanel(StatusBar, StatusPanel, const std::string&) override {}
  void SetAirflowGauge(const std::string&, int) override {}
  void SetEconomyGauge(const std::string&, int, int) override {}
  void SetDataViewerFormatted(bool) override {}
  void SetLoggerChannelMode(bool) override {}
  void SetFaultViewerEcuId(const std::string&) override {}
  void SetStatusViewerEcuId(const std::string&) override {}
  void SetActuatorFlags(std::uint8_t) override {}
  void ShowEcuId(const std::string&) override {}
  void HideMainShowDataViewer() override {}
  void showMessage(const std::string&) override {}
};

}  // namespace

LogRead ReadCaptureChannels(const std::string& path, const CaptureReplayOptions& options,
                            const std::atomic<bool>* cancel,
                            const std::function<void(double)>& progress) {
  LogRead result;
  // Every refusal returns before anything has been added to the table.
  const auto refuse = [&result, &path](const std::string& reason) {
    result.error = "Cannot open " + path + ": " + reason;
    return std::move(result);
  };
  CaptureRead read = ReadCaptureFile(path);
  if (!read.error.empty()) return refuse(read.error);
  const auto recording = std::make_shared<const ReplayAnswers>(read.capture);
  if (!recording->IdentityAt(0)) return refuse("the capture holds no answer from an ECU");

  // The clock's test reads this pointer, which lets the clock be built before the link it waits
  // on; until then the test always holds.
  LockstepLink* lockstep = nullptr;  // set once the link exists
  SteppedClock clock([&lockstep] { return lockstep == nullptr || lockstep->Settled(); });
  ReplayTimeline timeline(clock, recording->durationMicros());
  ReplayDeviceLibrary replay(recording, timeline);
  TD2xxThread thread(replay);
  LockstepLink link(thread, &replay);
  lockstep = &link;
  UnseenViews views;
  DashboardReadouts readouts;
  EcuSession session(link, options.display, readouts, views, views, views, views);
  session.ChangeBaudRate(options.baudRate);
  session.SetSampleInterval(options.sampleMs);
  session.Connect();

  const auto interval = std::chrono::milliseconds(options.intervalMs);
  // The ECU counts as silent after four sample intervals or one second, whichever is longer: 1 s
  // at 100 ms sampling, 2 s at 500 ms.
  RowGate gate(std::max<Clock::duration>(1s, 4 * std::chrono::milliseconds(options.sampleMs)));
  Clock::time_point nextTick = clock.now();
  Clock::time_point nextRow{};
  std::int64_t elapsedMs = 0;
  std::int64_t startMicros = 0;  // the capture's time where the rows' time line begins
  bool started = false;
  std::vector<Channel> channels;
  LogTable& table = result.table;
  int steps = 0;
  while (!timeline.finished()) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      session.CloseLink();
      LogRead cancelled;
      cancelled.error = "Cancelled";
      return cancelled;
    }
    // Before the first opening only ticks matter; after it the loop also wakes at row times.
    clock.SleepUntil(gate.everOpened() ? std::min(nextTick, nextRow) : nextTick);
    const Clock::time_point now = clock.now();
    if (now >= nextTick) {
      session.Tick();
      nextTick += kTick;
      // Ticks that fell behind restart from now instead of coming in a burst.
      if (nextTick < now) nextTick = now + kTick;
    }
    const RowGate::Event event =
        gate.Update(now, session.connected(), session.poller().dataAnswerCount(),
                    session.poller().readCycleCount());
    // Only the first opening fixes the channels and the zero of the time line; reopenings after a
    // gap reuse them.
    if (event == RowGate::Event::kOpened && !started) {
      started = true;
      // The ECU is read through: its channels are known, and the time line starts.
      // The ECU's values; the link's figures belong to the live line, not to a replay.
      for (const std::string& name : ChannelList(true)) {
        // Skipped are the link's own figures and any channel not read from this ECU's profile
        // under these display settings.
        if (Channel(name).FromTheLink() ||
            ChannelSourceOf(name, session.profile(), options.display) != ChannelSource::kRead) {
          continue;
        }
        channels.emplace_back(name);
        table.columns.push_back(LogColumn{name, {}, 0, {}});
      }
      nextRow = now + interval;
      startMicros = timeline.positionMicros();
      // The header's date is the capture's start plus the position reached, in whole seconds.
      table.dateTimeText = LocalDateTimeText(static_cast<std::time_t>(
          (recording->startUnixMicros() + timeline.positionMicros()) / 1'000'000));
    }
    // Row times keep falling due while the gate is closed, so elapsed times run on through a gap.
    // With 100 ms rows and a 2 s outage, the next stored row lies about 2000 ms after the last
    // one.
    while (gate.everOpened() && now >= nextRow) {
      elapsedMs += options.intervalMs;
      nextRow += interval;
      if (!gate.open()) continue;
      table.elapsedMs.push_back(elapsedMs);
      for (std::size_t c = 0; c < channels.size(); ++c) {
        float value = 0;
        int decimals = 0;
        // Each cell is made as the logger makes it and read back with '.', so values and decimals
        // match a log made from the same capture; a cell that does not parse stays 0 with 0
        // decimals.
        ParseLogCell(channels[c].Cell(session.values()), '.', value, decimals);
        table.columns[c].values.push_back(value);
        table.columns[c].decimals = std::max(table.columns[c].decimals, decimals);
      }
    }
    // Reports progress every 256 steps, as the fraction of the capture's duration replayed so far.
    if (progress && ++steps % 256 == 0 && recording->durationMicros() > 0) {
      progress(static_cast<double>(timeline.positionMicros()) /
               static_cast<double>(recording->durationMicros()));
    }
  }
  session.CloseLink();
  if (progress) progress(1.0);
  // The capture's markers, on the rows' time line (one from before it begins, below 0).
  for (const CaptureMarker& marker : read.capture.markers) {
    table.markers.push_back({(marker.micros - startMicros) / 1000, marker.note});
  }
  table.Finish();
  return result;
}

}  // namespace rizazovoz
