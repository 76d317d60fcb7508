/*
 * A reader thread turns two inputs into queued notes: each byte the SIGUSR1 handler writes to a
 * self-pipe queues an empty note, and each line ended on standard input queues its text. Each
 * queued note also wakes the caller's WakeSignal. The caller takes the notes and any ended-input
 * message under one mutex, which leaves both empty. The destructor ignores SIGUSR1, sends a stop
 * byte through the same pipe, joins the reader and only then closes the pipe.
 */
#include "marker_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace rizazovoz {
namespace {

// The reader returns on a kStop byte and treats any other byte from the pipe as one signal's
// marker.
constexpr char kSignalled = 's';
constexpr char kStop = 'q';

// A signal handler gets no object, so the pipe's write end is reached through this global, which
// the constructor sets.
int signalPipe = -1;  // the write end, for the handler

void OnMarkerSignal(int) {
  // The write can change errno, and the interrupted code must see it unchanged.
  const int saved = errno;
  const char byte = kSignalled;
  [[maybe_unused]] const ssize_t written = write(signalPipe, &byte, 1);
  errno = saved;
}

void SetSignal(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Calls interrupted by the signal in other threads restart instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

MarkerInput::MarkerInput(WakeSignal& wake) : wake_(wake) {
  // With O_NONBLOCK, a full pipe makes the handler's write fail rather than block inside the
  // handler.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    inputEnded_ = "no markers can be taken: " + std::string(std::strerror(errno));
    return;
  }
  signalPipe = pipe_[1];
  // In the background, a read from the terminal fails instead of stopping the program.
  signal(SIGTTIN, SIG_IGN);
  SetSignal(OnMarkerSignal);
  reader_ = std::thread([this] { Run(); });
}

MarkerInput::~MarkerInput() {
  // If pipe2 failed, no reader was started and there is nothing to stop or close.
  if (pipe_[0] < 0) return;
  // Ignoring the signal first means the handler no longer writes once the pipe is closed and
  // signalPipe is cleared.
  SetSignal(SIG_IGN);
  const char byte = kStop;
  [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
  reader_.join();
  signalPipe = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

std::vector<std::string> MarkerInput::TakeNotes() {
  std::lock_guard lock(mutex_);
  return std::exchange(notes_, {});
}

std::string MarkerInput::TakeInputEnded() {
  std::lock_guard lock(mutex_);
  return std::exchange(inputEnded_, {});
}

void MarkerInput::Queue(std::string note) {
  {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(note));
  }
  wake_.Notify();
}

void MarkerInput::Run() {
  pollfd watched[2] = {{pipe_[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  std::string typed;  // of the line not yet ended
  char buffer[512];
  for (;;) {
    // A timeout of -1 waits until either descriptor is ready.
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[0].revents != 0) {
      const ssize_t count = read(pipe_[0], buffer, sizeof buffer);
      for (ssize_t i = 0; i < count; ++i) {
        if (buffer[i] == kStop) return;
        Queue("");
      }
    }
    if (watched[1].revents == 0) continue;
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Setting fd to -1 makes poll skip that entry, so only the pipe is watched afterwards.
    if (count <= 0) {
      // The end of the input, or a terminal that belongs to another job: read no more. Only
      // a terminal's end is news (Ctrl+D); /dev/null or a finished pipe is no surprise.
      watched[1].fd = -1;
      const std::string why = count < 0 ? "cannot be read (" + std::string(std::strerror(errno)) + ")"
                              : isatty(STDIN_FILENO) ? "has ended"
                                                     : "";
      if (!why.empty()) {
        std::lock_guard lock(mutex_);
        inputEnded_ = "standard input " + why + ": Enter drops no marker; SIGUSR1 still does";
      }
      continue;
    }
    for (const char ch : std::string_view(buffer, static_cast<std::size_t>(count))) {
      if (ch == '\n') {
        // A line ended by "\r\n" loses its '\r': for example "abc\r\n" queues "abc".
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        Queue(std::exchange(typed, {}));
      } else if (typed.size() < 1000) {
        typed += ch;
      }
    }
  }
}

}  // namespace rizazovoz
