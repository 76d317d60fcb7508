// rizazovoz-log: the logger without a screen. It finds the interface (or takes --port,
// --simulate or --replay), connects, waits until the ECU has named itself and every slot has
// been read once, and writes the logger's CSV rows as they come, none while the ECU is away,
// until --duration, --rows, the end of a replayed capture, a write that fails, SIGINT or
// SIGTERM ends the run with a file of whole rows. With --trigger the recording is armed
// instead: only the rows around the moment the condition fires are written. --alarm tells
// on standard error when a value leaves its range; Enter or SIGUSR1 drops a marker beside
// the file and into the capture. The conversation, the decoding and the cells are the
// window program's own code. Time is the loop's clock (log_clock.h): real time, or a
// replay's own.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "channel_warnings.h"
#include "diagnose.h"
#include "headless_views.h"
#include "livedata/dashboard_readouts.h"
#include "capture/lockstep_link.h"
#include "capture/log_clock.h"
#include "log_options.h"
#include "marker_input.h"
#include "marker_sidecar.h"
#include "logger/date_time_text.h"
#include "logger/log_lines.h"
#include "logger/row_file.h"
#include "logger/row_gate.h"
#include "logger/time_base.h"
#include "program_devices.h"
#include "protocol/ecu_frame.h"
#include "protocol/ecu_session.h"
#include "rizazovoz_version.h"
#include "transport/d2xx_thread.h"
#include "transport/wake_signal.h"
#include "watch/alarm_board.h"
#include "watch/trigger_watch.h"
#include "watch/triggered_recording.h"
#include "workshop_report_run.h"

namespace {

using Clock = rizazovoz::Clock;
using namespace std::chrono_literals;
using rizazovoz::LogOptions;

constexpr auto kTick = 50ms;              // the poller's timer, as in the window
constexpr auto kConnectPatience = 8s;     // no interface, or no answer, for this long: give up
constexpr auto kReconnectPatience = 20s;  // a lost link not back after this long: give up
constexpr auto kStatusEvery = 250ms;
constexpr auto kFlushEvery = 1s;

std::atomic<bool> stopRequested{false};

void OnStopSignal(int) { stopRequested.store(true); }

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::string Elapsed(Clock::duration d) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return text;
}

// "3", "2.5": seconds as the user typed them.
std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "rizazovoz-log: %s\n%s", error.c_str(), rizazovoz::LogUsage().c_str());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const rizazovoz::LogParse parse =
      rizazovoz::ParseLogOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) return Usage(parse.error);
  const LogOptions& o = parse.options;
  if (o.help) {
    std::fputs(rizazovoz::LogUsage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("rizazovoz-log %s\n", rizazovoz::kVersion);
    return 0;
  }
  if (o.diagnose) return rizazovoz::RunDiagnosis(o);
  if (!o.reportPath.empty()) return rizazovoz::RunWorkshopReport(o);
  std::int32_t intervalMs = 0;
  if (o.intervalMs) {
    intervalMs = *o.intervalMs;
  } else if (const auto fromTimeBase = rizazovoz::SampleIntervalFor(o.timeBase, 25)) {
    intervalMs = *fromTimeBase;
  } else {
    return Usage("--time-base takes a whole number of seconds from 1 to 3600, not \"" + o.timeBase +
                 "\"");
  }

  const bool replaying = !o.link.replayPath.empty();
  rizazovoz::LockstepLink* lockstep = nullptr;  // set once the link exists
  std::unique_ptr<rizazovoz::LogClock> clock;
  if (replaying && o.replayAtMax) {
    clock = std::make_unique<rizazovoz::SteppedClock>(
        [&lockstep] { return lockstep == nullptr || lockstep->Settled(); });
  } else {
    clock = std::make_unique<rizazovoz::PacedClock>(replaying ? o.replaySpeed : 1.0);
  }
  rizazovoz::ProgramDevices devices = rizazovoz::MakeProgramDevices(o.link, *clock);
  if (!devices.error.empty()) {
    std::fprintf(stderr, "rizazovoz-log: %s\n", devices.error.c_str());
    return 1;
  }
  if (!devices.warning.empty())
    std::fprintf(stderr, "rizazovoz-log: %s\n", devices.warning.c_str());
  // Live at the fastest sampling, the loop wakes up as the answers arrive; and whenever a
  // marker is asked for.
  rizazovoz::WakeSignal wakeUp;
  const bool wakeOnBytes = o.fastest && !replaying;
  rizazovoz::TD2xxThread thread(*devices.library);
  if (wakeOnBytes) thread.SetBytesArrivedNotifier([&wakeUp] { wakeUp.Notify(); });
  rizazovoz::LockstepLink link(thread, o.replayAtMax ? devices.replay : nullptr);
  lockstep = &link;
  rizazovoz::DisplaySettings display;
  display.tempUnits = o.tempUnits;
  display.speedUnits = o.speedUnits;
  display.mpgDial = o.mpgDial ? "MPG" : "IAC";
  display.flowRate = o.flowRate;
  rizazovoz::HeadlessViews views;
  rizazovoz::DashboardReadouts readouts;  // nothing to show them on
  rizazovoz::EcuSession session(link, display, readouts, views, views, views, views);
  if (session.ChangeBaudRate(o.baudRate) != rizazovoz::BaudRateChange::kApplied) {
    return Usage("--baud: \"" + o.baudRate + "\" is not a baud rate the interface can use");
  }
  session.SetSampleInterval(o.sampleMs);
  const std::vector<rizazovoz::Channel> channels(o.channels.begin(), o.channels.end());
  session.SetFastest(o.fastest);
  session.SetFastSampling(
      {std::chrono::milliseconds(o.guardGapMs), std::chrono::milliseconds(o.answerTimeoutMs)});
  std::uint64_t watchedCodes = 0;
  std::uint64_t watchedSlots = 0;
  for (const rizazovoz::Channel& channel : channels) {
    watchedCodes |= channel.FeedCodes();
    watchedSlots |= channel.RawSlots();
  }
  session.SetWatched(watchedCodes, watchedSlots);
  const rizazovoz::CellConvention cells = rizazovoz::CellConventionFor(o.decimalComma);

  rizazovoz::RowFile output(o.out, o.overwrite, std::time(nullptr));
  if (const auto refusal = output.Refusal()) {
    std::fprintf(stderr, "rizazovoz-log: %s\n", refusal->c_str());
    return 2;
  }
  CatchStopSignals();
  rizazovoz::MarkerInput markerInput(wakeUp);
  const bool status = !o.quiet && isatty(STDERR_FILENO);
  // A message of its own line, below the status line when there is one.
  const auto tell = [status](const std::string& text) {
    std::fprintf(stderr, "%srizazovoz-log: %s\n", status ? "\n" : "", text.c_str());
  };
  tell("rows go to " + output.Name() + " once the ECU has been read through");

  session.Connect();
  // No answer for four requests' time (a second at least) is an ECU that has gone quiet.
  rizazovoz::RowGate gate(std::max<Clock::duration>(1s, 4 * std::chrono::milliseconds(o.sampleMs)));
  const Clock::time_point start = clock->now();
  Clock::time_point nextTick = start;
  Clock::time_point nextRow{};
  Clock::time_point lastFlush = start;
  Clock::time_point lastStatus{};
  Clock::time_point logStart{};
  Clock::time_point connectedSince{};  // while the ECU is connected
  std::string warnedFor;  // the identity of the ECU the channels were checked against
  std::string header;
  std::int64_t elapsedMs = 0;
  int exitCode = 0;
  std::string row;

  // Armed with --trigger: rows go through the watch and the ring of the rows before it.
  std::optional<rizazovoz::TriggerWatch> trigger;
  std::optional<rizazovoz::TriggeredRecording> recording;
  if (o.trigger) {
    trigger.emplace(*o.trigger);
    recording.emplace(rizazovoz::TriggerWindow{
        std::chrono::milliseconds(std::llround(o.preSeconds * 1000)),
        std::chrono::milliseconds(std::llround(o.postSeconds * 1000)), o.rearm});
  }
  const std::string triggerText = o.trigger ? rizazovoz::ConditionText(*o.trigger) : "";
  rizazovoz::AlarmBoard alarms;
  alarms.SetAlarms(o.alarms);
  rizazovoz::MarkerSidecar sidecar;
  const bool sidecarPossible = o.out != "-";
  bool toldNoSidecar = false;
  // A marker at the moment, on the log's time line.
  const auto dropMarker = [&](const std::string& note, Clock::time_point now) {
    if (logStart == Clock::time_point{}) {
      tell("no marker: the log's time line begins once the ECU has been read through");
      return;
    }
    const rizazovoz::Marker marker{
        std::chrono::duration_cast<std::chrono::milliseconds>(now - logStart).count(), note};
    if (devices.capture != nullptr) devices.capture->RecordMarker(note);
    if (sidecarPossible) {
      if (const auto error = sidecar.Add(marker)) tell(*error);
    } else if (!toldNoSidecar && devices.capture == nullptr) {
      toldNoSidecar = true;
      tell("markers are kept beside a file: with --out - they go nowhere (--capture keeps them)");
    }
    tell("marker at " + std::to_string(marker.elapsedMs) + " ms" +
         (note.empty() ? "" : ": " + note));
  };
  // One row for the file; the first makes it. Nothing once --rows are written.
  const auto writeRow = [&](const std::string& line) -> std::optional<std::string> {
    if (o.rows && output.rows() >= *o.rows) return std::nullopt;
    if (!output.begun()) {
      if (auto failure = output.Begin(header)) return failure;
      tell("writing " + output.Name());
      if (sidecarPossible) {
        if (const auto error = sidecar.LogBegun(output.Name())) tell(*error);
      }
    }
    return output.Write(line);
  };

  // A row of the time line (elapsedMs) through the alarms and the trigger into the file;
  // true when a triggered recording that does not re-arm is done.
  const auto takeRow = [&](const std::string& line, Clock::time_point now,
                           std::optional<std::string>& failure) {
    for (const rizazovoz::AlarmChange& change :
         alarms.Offer(session.values(), std::chrono::steady_clock::now(), std::time(nullptr))) {
      tell(std::to_string(elapsedMs) + " ms: " + change.text);
      if (change.raised) dropMarker(change.text, now);
    }
    if (!recording) {
      failure = writeRow(line);
      return false;
    }
    const bool fired = trigger->Offer(session.values());
    const bool wasRecording =
        recording->state() == rizazovoz::TriggeredRecording::State::kRecording;
    const std::vector<rizazovoz::TimedRow> rows = recording->Offer({elapsedMs, line}, fired);
    for (const rizazovoz::TimedRow& kept : rows) {
      if (!failure) failure = writeRow(kept.line);
    }
    const auto state = recording->state();
    bool done = false;
    if (wasRecording && state != rizazovoz::TriggeredRecording::State::kRecording) {
      tell("the recording after " + triggerText + " at " +
           std::to_string(*recording->lastTriggerMs()) + " ms is done" +
           (o.rearm ? "; armed again" : ""));
      done = state == rizazovoz::TriggeredRecording::State::kFinished;
    }
    if (state == rizazovoz::TriggeredRecording::State::kRecording && !wasRecording) {
      tell("triggered: " + triggerText + " at " + std::to_string(elapsedMs) +
           " ms; the file keeps from " +
           std::to_string(rows.empty() ? elapsedMs : rows.front().elapsedMs) + " ms");
    }
    return done;
  };

  // With --row-per-answer: a row for each answer that refreshed a slot the channels read, at
  // the time it was handled (the loop is woken as bytes arrive at the fastest sampling).
  std::vector<rizazovoz::TimedRow> answerRows;
  std::array<bool, rizazovoz::kSlotCount> rowSlots{};  // known once the ECU is read through
  bool anyRowSlot = false;
  if (o.rowPerAnswer) {
    session.SetDataAnswerListener([&](Clock::time_point at, int firstSlot, int count) {
      if (logStart == Clock::time_point{} || !gate.open()) return;
      bool refreshes = !anyRowSlot;  // channels of the link alone: every answer
      for (int slot = firstSlot; slot < firstSlot + count && slot < rizazovoz::kSlotCount; ++slot) {
        refreshes = refreshes || rowSlots[static_cast<std::size_t>(slot)];
      }
      if (!refreshes) return;
      const std::int64_t ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(at - logStart).count();
      std::string line;
      rizazovoz::AppendLogRow(line, ms, channels, session.values(), cells);
      answerRows.push_back({ms, std::move(line)});
    });
  }

  while (!stopRequested.load()) {
    Clock::time_point wake = gate.everOpened() ? std::min(nextTick, nextRow) : nextTick;
    if (const auto service = session.NextServiceAt()) wake = std::min(wake, *service);
    clock->WaitUntil(wake, wakeUp);
    const Clock::time_point now = clock->now();
    for (const std::string& note : markerInput.TakeNotes()) dropMarker(note, now);
    if (const std::string ended = markerInput.TakeInputEnded(); !ended.empty()) tell(ended);
    if (now >= nextTick) {
      session.Tick(now);
      nextTick += kTick;
      if (nextTick < now) nextTick = now + kTick;  // fell behind: no burst of catching up
    } else if (o.fastest) {
      session.Service(now);
    }
    if (session.connected() && session.identityText() != warnedFor) {
      warnedFor = session.identityText();
      rizazovoz::WarnAboutChannels(o.channels, session, display, status);
    }
    const rizazovoz::RowGate::Event event =
        gate.Update(now, session.connected(), session.poller().dataAnswerCount(),
                    session.poller().readCycleCount());
    if (session.connected() && connectedSince == Clock::time_point{}) connectedSince = now;
    if (!session.connected()) connectedSince = {};
    if (!gate.everOpened()) {
      // An ECU that answers, but too late to be read through, moves on without ever opening.
      const bool neverReadThrough =
          connectedSince != Clock::time_point{} && now - connectedSince > kConnectPatience;
      if (neverReadThrough) {
        const std::string late =
            o.fastest ? "an answer timeout of " + std::to_string(o.answerTimeoutMs) + " ms"
                      : "a sample interval of " +
                            std::to_string(session.poller().sampleIntervalMs()) + " ms";
        tell("the ECU answers, but too late for " + late + " (" +
             std::to_string(session.poller().rxErrorCount()) +
             " requests unanswered in time): its values could not all be read; try a longer " +
             (o.fastest ? "--answer-timeout-ms or --guard-gap-ms" : "--sample-ms"));
        exitCode = 1;
        break;
      }
      if (now - std::max(start, gate.lastProgress()) > kConnectPatience) {
        tell(thread.StatusText() == "No Interface"
                 ? "no interface found: is the cable plugged in? (--port PATH names it)"
                 : "the ECU does not answer: is the ignition on, the baud rate right?");
        exitCode = 1;
        break;
      }
    } else if (event == rizazovoz::RowGate::Event::kOpened && logStart == Clock::time_point{}) {
      // The time line starts with every slot read: row 1 is one interval later.
      logStart = now;
      const rizazovoz::EcuProfile& profile = session.profile();
      for (int slot = 0; slot < std::min(rizazovoz::SlotsRead(profile), rizazovoz::kSlotCount);
           ++slot) {
        const int code = profile.slotTypes[static_cast<std::size_t>(slot)];
        const bool decoded = profile.layoutLoaded && code >= 0 && code < 64 &&
                             ((watchedCodes >> code) & 1U) != 0;
        rowSlots[static_cast<std::size_t>(slot)] = decoded || ((watchedSlots >> slot) & 1U) != 0;
        anyRowSlot = anyRowSlot || rowSlots[static_cast<std::size_t>(slot)];
      }
      nextRow = now + std::chrono::milliseconds(intervalMs);
      // A replay's rows are dated by the moment of the recording they show.
      const std::time_t startedAt =
          replaying ? static_cast<std::time_t>((devices.recording->startUnixMicros() +
                                                devices.timeline->positionMicros()) /
                                               1'000'000)
                    : std::time(nullptr);
      header = rizazovoz::LogHeaderText(rizazovoz::LocalDateTimeText(startedAt), o.channels, cells);
      if (o.trigger) {
        tell("armed: waiting for " + triggerText + "; the rows of " + SecondsText(o.preSeconds) +
             " s before it and " + SecondsText(o.postSeconds) + " s after it go to the file");
      }
    } else if (event == rizazovoz::RowGate::Event::kClosed) {
      tell(std::string(session.connected() ? "the ECU stopped answering"
                                           : "the link to the ECU went") +
           " at " + std::to_string(elapsedMs) + " ms: no rows until it is back");
    } else if (event == rizazovoz::RowGate::Event::kOpened) {
      tell("the ECU answers again: rows go on after " + std::to_string(elapsedMs) + " ms");
    } else if (!gate.open() && now - gate.lastProgress() > kReconnectPatience) {
      tell("the link to the ECU was lost");
      exitCode = 1;
      break;
    }
    if (gate.everOpened()) {
      // One row per interval on the nominal time line, as the window's logger counts it;
      // an interval without the ECU has no row, and the elapsed time shows the gap.
      std::optional<std::string> failure;
      bool recorded = false;  // a triggered recording that does not re-arm is done
      if (o.rowPerAnswer) {
        for (const rizazovoz::TimedRow& answered : answerRows) {
          if (failure || recorded) break;
          elapsedMs = answered.elapsedMs;
          recorded = takeRow(answered.line, now, failure);
          if (o.rows && output.rows() >= *o.rows) break;
        }
        answerRows.clear();
      }
      while (!o.rowPerAnswer && now >= nextRow && !failure && !recorded) {
        elapsedMs += intervalMs;
        nextRow += std::chrono::milliseconds(intervalMs);
        if (!gate.open()) continue;
        row.clear();
        rizazovoz::AppendLogRow(row, elapsedMs, channels, session.values(), cells);
        recorded = takeRow(row, now, failure);
        if (o.rows && output.rows() >= *o.rows) break;
      }
      if (!failure && now - lastFlush >= kFlushEvery) {
        failure = output.Sync();
        lastFlush = now;
      }
      if (failure) {
        tell(*failure + (output.rows() > 0 ? "; the file ends with its last whole row" : ""));
        exitCode = 1;
        break;
      }
      if (recorded || (o.rows && output.rows() >= *o.rows) || (replaying && devices.timeline->finished()) ||
          (o.durationSeconds &&
           now - logStart >= std::chrono::duration<double>(*o.durationSeconds))) {
        break;
      }
    } else if (replaying && devices.timeline->finished()) {
      break;
    }
    if (status && now - lastStatus >= kStatusEvery) {
      lastStatus = now;
      const bool armed =
          recording && recording->state() == rizazovoz::TriggeredRecording::State::kArmed;
      const std::string_view state = gate.open() && armed ? std::string_view("Armed")
                                     : gate.open()        ? "Logging"
                                     : session.connected() ? "Reading the ECU"
                                                           : session.connectionState();
      std::fprintf(stderr, "\r%-18s  rows %-8lld  %-18s  %s ", std::string(state).c_str(),
                   static_cast<long long>(output.rows()), views.errors.c_str(),
                   Elapsed(now - start).c_str());
      std::fflush(stderr);
    }
  }
  if (status) std::fputc('\n', stderr);
  session.CloseLink();
  if (std::string error = devices.FinishCapture(); !error.empty()) {
    std::fprintf(stderr, "rizazovoz-log: %s\n", error.c_str());
    exitCode = 1;
  }
  const bool begun = output.begun();
  if (const auto error = output.Close(); error && exitCode == 0) {
    std::fprintf(stderr, "rizazovoz-log: %s\n", error->c_str());
    exitCode = 1;
  }
  if (begun) {
    std::fprintf(stderr, "rizazovoz-log: %lld rows in %s\n", static_cast<long long>(output.rows()),
                 output.Name().c_str());
  } else {
    std::fprintf(stderr, "rizazovoz-log: no rows: nothing was written to %s%s\n",
                 output.Name().c_str(),
                 recording && recording->triggerCount() == 0
                     ? (" (" + triggerText + " never held)").c_str()
                     : "");
  }
  if (sidecar.waiting() > 0) {
    std::fprintf(stderr, "rizazovoz-log: %zu markers not kept: the log was never begun\n",
                 sidecar.waiting());
  }
  return exitCode;
}
