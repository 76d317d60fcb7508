#pragma once
// What drops a marker in rizazovoz-log: a line typed on standard input (Enter; the text
// before it is the note) or the signal SIGUSR1 (no note). A thread of its own waits for
// either and wakes the loop, so a marker is taken at once without the loop waking any more
// often. Standard input at its end (/dev/null, a closed pipe) or taken from us (a background
// job on the terminal) ends the reading of it, never the run; SIGUSR1 still works.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transport/wake_signal.h"

namespace rizazovoz {

class MarkerInput {
 public:
  // Starts reading and catches SIGUSR1. One at a time in a program.
  explicit MarkerInput(WakeSignal& wake);
  // Stops the reader; SIGUSR1 is then ignored.
  ~MarkerInput();
  MarkerInput(const MarkerInput&) = delete;
  MarkerInput& operator=(const MarkerInput&) = delete;

  // The notes of the markers asked for since the last call, oldest first ("" for a signal's).
  std::vector<std::string> TakeNotes();
  // Why standard input drops no more markers, once it does not; told once by the caller.
  std::string TakeInputEnded();

 private:
  void Run();
  void Queue(std::string note);

  WakeSignal& wake_;
  int pipe_[2] = {-1, -1};  // the signal handler's and the destructor's bytes to the reader
  std::mutex mutex_;
  std::vector<std::string> notes_;
  std::string inputEnded_;
  std::thread reader_;
};

}  // namespace rizazovoz
