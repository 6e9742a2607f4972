// closing_signals.cpp -- SIGINT and SIGTERM taken only where they do what they do by default, each noted
// by a flag and, on a POSIX system, by a byte written to a pipe that a wait can watch.
#include "platform/common/closing_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace closing_signals {
namespace {

constexpr int kClosingSignals[] = {SIGINT, SIGTERM};

// Not part of the kit's state (kit_state.h): the backends take the signals, and a signal handler can
// reach only what lies at a fixed place; the flag is an atomic a handler may set.
struct State {
  bool taken[std::size(kClosingSignals)] = {};
#if defined(_WIN32)
  void (*previous[std::size(kClosingSignals)])(int) = {};
#else
  struct sigaction previous[std::size(kClosingSignals)] = {};
  int wakePipe[2] = {-1, -1};
#endif
};
State state;
std::atomic<bool> received{false};  // lock-free, so a handler may set it

void OnClosingSignal(int) {
  received = true;
#if !defined(_WIN32)
  const int saved = errno;
  const char byte = 1;
  if (state.wakePipe[1] >= 0 && write(state.wakePipe[1], &byte, 1) < 0) {
    // The pipe is full: a wake is on its way already.
  }
  errno = saved;
#endif
}

// Takes the signal if its action is the default one; true when it did.
bool TakeIfDefault(int signal, size_t i) {
#if defined(_WIN32)
  // The C library can only ask by setting: a signal found not to be at its default is put back at once.
  state.previous[i] = std::signal(signal, OnClosingSignal);
  if (state.previous[i] == SIG_DFL) return true;
  if (state.previous[i] != SIG_ERR) std::signal(signal, state.previous[i]);
  return false;
#else
  struct sigaction action {};
  action.sa_handler = OnClosingSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  return sigaction(signal, nullptr, &state.previous[i]) == 0 && state.previous[i].sa_handler == SIG_DFL &&
         sigaction(signal, &action, nullptr) == 0;
#endif
}

void GiveBack(int signal, size_t i) {
#if defined(_WIN32)
  std::signal(signal, state.previous[i]);
#else
  sigaction(signal, &state.previous[i], nullptr);
#endif
}

}  // namespace

void Start() {
  Stop();
  received = false;
#if !defined(_WIN32)
  if (pipe2(state.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) state.wakePipe[0] = state.wakePipe[1] = -1;
#endif
  for (size_t i = 0; i < std::size(kClosingSignals); ++i) state.taken[i] = TakeIfDefault(kClosingSignals[i], i);
}

void Stop() {
  for (size_t i = 0; i < std::size(kClosingSignals); ++i) {
    if (state.taken[i]) GiveBack(kClosingSignals[i], i);
  }
#if !defined(_WIN32)
  for (int fd : state.wakePipe) {
    if (fd >= 0) close(fd);
  }
#endif
  state = State{};
}

bool Take() {
#if !defined(_WIN32)
  char bytes[16];
  while (state.wakePipe[0] >= 0 && read(state.wakePipe[0], bytes, sizeof bytes) > 0) {
  }
#endif
  return received.exchange(false);
}

int WakeDescriptor() {
#if defined(_WIN32)
  return -1;
#else
  return state.wakePipe[0];
#endif
}

}  // namespace closing_signals
