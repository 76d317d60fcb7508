/*
 * Runs the connection doctor for rizazovoz-log --diagnose. The heading goes out first; then Tick
 * is polled every 5 ms on the steady clock, and each check is printed once it is decided, until
 * Tick says done. The exit code comes from NothingWrong over all the results.
 */
#include "diagnose.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "diagnosis/connection_doctor.h"
#include "diagnosis/diagnosis_report.h"
#include "diagnosis_setup.h"

namespace rizazovoz {

int RunDiagnosis(const LogOptions& options) {
  DiagnosisSetup setup = MakeDiagnosisSetup(options.link, options.baudRate);
  if (!setup.error.empty()) {
    std::fprintf(stderr, "rizazovoz-log: %s\n", setup.error.c_str());
    return 2;
  }
  std::fputs((DiagnosisHeading(setup, std::time(nullptr)) + "\n").c_str(), stdout);
  std::fflush(stdout);
  ConnectionDoctor doctor(setup.options, *setup.devices);
  int printed = 0;
  for (;;) {
    const bool done = doctor.Tick(std::chrono::steady_clock::now());
    const std::vector<CheckResult>& results = doctor.results();
    // Checks print in their own order: a check decided ahead of an earlier one that is still
    // pending waits, because printed stops at the first pending check.
    while (printed < ConnectionDoctor::kCheckCount &&
           results[static_cast<std::size_t>(printed)].verdict != Verdict::kPending) {
      std::fputs(CheckText(printed + 1, results[static_cast<std::size_t>(printed)]).c_str(),
                 stdout);
      ++printed;
    }
    std::fflush(stdout);
    if (done) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool good = NothingWrong(doctor.results());
  std::puts(good ? "\nNothing wrong found." : "\nSomething needs mending: see the Fix lines.");
  return good ? 0 : 1;
}

}  // namespace rizazovoz
