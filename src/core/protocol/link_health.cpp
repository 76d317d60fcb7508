/*
 * Turns the poller's timed reports into figures for the line. Request, Echo, Answer and Miss
 * record events in rolling deques, and At reads them back for a given moment without changing
 * them. A request's byte count is held until its answer, so that each exchange counts both. An
 * echo time is held until the answer or miss that follows it, and a new request drops it. Answer
 * and Miss prune entries older than their windows; At also skips any entries still outside them,
 * so the figures stay right between reports.
 */
#include "protocol/link_health.h"

#include <algorithm>
#include <cstdio>

namespace rizazovoz {
namespace {

constexpr std::size_t kGapsKept = 16;
// A byte's line time is kBitsPerByte divided by the baud: at 10400 baud, about 0.96 ms.
constexpr double kBitsPerByte = 10;  // start, eight data bits, stop

}  // namespace

std::string LinkFiguresText(const LinkFigures& figures, std::uint32_t baudRate) {
  char text[200];
  std::snprintf(text, sizeof text, "%.1f exchanges a second, %.0f %% of what the line carries at %u baud",
                figures.exchangesPerSecond, figures.lineUsePercent, baudRate);
  std::string result = text;
  if (figures.turnaroundMs) {
    std::snprintf(text, sizeof text, ", the ECU turns round in %.1f ms", *figures.turnaroundMs);
    result += text;
  }
  // missesPerMinute is an int, and the singular is used only for exactly one.
  result += ", " + std::to_string(figures.missesPerMinute) +
            (figures.missesPerMinute == 1 ? " miss" : " misses") + " in the last minute";
  return result;
}

void LinkHealth::Request(TimePoint at, std::size_t bytes) {
  // A zero time point means nothing has happened since construction or Clear. The first event of
  // any kind starts the span that At divides by.
  if (firstEvent_ == TimePoint{}) firstEvent_ = at;
  lastRequestAt_ = at;
  lastRequestBytes_ = bytes;
  echoAt_.reset();
}

void LinkHealth::Echo(TimePoint at) { echoAt_ = at; }

void LinkHealth::Answer(TimePoint at, std::size_t bytes, bool timed) {
  if (firstEvent_ == TimePoint{}) firstEvent_ = at;
  exchanges_.push_back({at, lastRequestBytes_ + bytes});
  // Only a timed answer that comes at or after its echo measures turnaround. An untimed answer, or
  // one without an echo, still counts as an exchange.
  if (timed && echoAt_ && at >= *echoAt_) {
    gaps_.push_back({std::chrono::duration<double>(at - *echoAt_).count(), bytes});
    // With 16 gaps kept, the turnaround is the mean of the latest sixteen timed exchanges.
    if (gaps_.size() > kGapsKept) gaps_.pop_front();
  }
  echoAt_.reset();
  Forget(at);
}

void LinkHealth::Miss(TimePoint at) {
  if (firstEvent_ == TimePoint{}) firstEvent_ = at;
  misses_.push_back(at);
  echoAt_.reset();
  Forget(at);
}

void LinkHealth::Forget(TimePoint now) {
  while (!exchanges_.empty() && now - exchanges_.front().at > kRateWindow) exchanges_.pop_front();
  while (!misses_.empty() && now - misses_.front() > kMissWindow) misses_.pop_front();
}

LinkFigures LinkHealth::At(TimePoint now, std::uint32_t baudRate) const {
  LinkFigures figures;
  // When nothing has been reported yet, or the moment asked about is not after the first event,
  // all figures stay zero and the turnaround stays empty; this also keeps span above zero.
  if (firstEvent_ == TimePoint{} || now <= firstEvent_) return figures;
  // Over the window, or the time since the first event when that is shorter.
  const double span = std::chrono::duration<double>(
                          std::min<TimePoint::duration>(now - firstEvent_, kRateWindow))
                          .count();
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const Exchange& exchange : exchanges_) {
    if (now - exchange.at > kRateWindow || exchange.at > now) continue;
    ++count;
    bytes += exchange.bytes;
  }
  // Example: 2 s after the first event with 100 exchanges, span is 2 and the rate is 50 a second.
  // After 10 s, span stays at the 5 s window.
  figures.exchangesPerSecond = static_cast<double>(count) / span;
  const double byteSeconds = baudRate > 0 ? kBitsPerByte / baudRate : 0;
  // Example: over 5 s, 260 exchanges of 20 bytes at 10400 baud are 5200 bytes × about 0.96 ms =
  // 5.0 s, so 100 %. Higher results are capped at 100.
  figures.lineUsePercent = std::min(100.0, 100.0 * static_cast<double>(bytes) * byteSeconds / span);
  for (const TimePoint miss : misses_) {
    if (now - miss <= kMissWindow && miss <= now) ++figures.missesPerMinute;
  }
  if (!gaps_.empty() && baudRate > 0) {
    // The answer was handled once its last byte was in: its own line time is not the ECU's.
    double total = 0;
    for (const Gap& gap : gaps_) {
      // Example: a 25 ms gap before a 20-byte answer at 10400 baud leaves 25 − 19.2 = 5.8 ms. A
      // gap shorter than the answer's line time counts as zero.
      total += std::max(0.0, gap.seconds - static_cast<double>(gap.answerBytes) * byteSeconds);
    }
    figures.turnaroundMs = 1000.0 * total / static_cast<double>(gaps_.size());
  }
  return figures;
}

}  // namespace rizazovoz
