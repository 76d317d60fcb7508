#pragma once
// How the conversation with the ECU is going, as numbers a user can judge the line by:
// exchanges a second, their share of what the line can carry at the baud in use, the ECU's
// turnaround (from the end of our request's echo to the start of its answer) and misses a
// minute. The poller reports each request, echo, answer and miss with its time.
//
// Turnaround needs the times bytes arrived, not those of the tick that found them: it is
// measured only from answers handled as they came (the fastest sampling, woken by the link).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace rizazovoz {

struct LinkFigures {
  double exchangesPerSecond = 0;
  double lineUsePercent = 0;           // line time the exchanges' bytes took, of all of it
  std::optional<double> turnaroundMs;  // nothing until measured
  int missesPerMinute = 0;
};

// "52.3 exchanges a second, 74 % of what the line carries at 15625 baud, the ECU turns round
// in 3.1 ms, 0 misses in the last minute" (the turnaround left out until measured).
std::string LinkFiguresText(const LinkFigures& figures, std::uint32_t baudRate);

class LinkHealth {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Rates are over the last few seconds; misses over the last minute.
  static constexpr std::chrono::seconds kRateWindow{5};
  static constexpr std::chrono::seconds kMissWindow{60};

  void Request(TimePoint at, std::size_t bytes);
  void Echo(TimePoint at);
  // `timed`: `at` is when the answer arrived (within a millisecond or so).
  void Answer(TimePoint at, std::size_t bytes, bool timed);
  void Miss(TimePoint at);
  // A new connection: what was measured on the last one no longer counts.
  void Clear() { *this = LinkHealth(); }

  LinkFigures At(TimePoint now, std::uint32_t baudRate) const;

 private:
  struct Exchange {
    TimePoint at;
    std::size_t bytes;  // on the line: the request's and the answer's
  };
  void Forget(TimePoint now);

  std::deque<Exchange> exchanges_;
  std::deque<TimePoint> misses_;
  TimePoint firstEvent_{};
  TimePoint lastRequestAt_{};
  std::size_t lastRequestBytes_ = 0;
  std::optional<TimePoint> echoAt_;
  // Echo end to answer handled, and the answer's length, of the last few timed exchanges.
  struct Gap {
    double seconds;
    std::size_t answerBytes;
  };
  std::deque<Gap> gaps_;
};

}  // namespace rizazovoz
