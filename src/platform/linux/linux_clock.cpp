// linux_clock.cpp -- the monotonic clock and a sleep precise to well under a millisecond.
#include <time.h>

#include <cerrno>

#include "platform/backend.h"

namespace backend {
namespace {

int64_t MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

const int64_t start = MonotonicMicros();

}  // namespace

int64_t NowMicros() { return MonotonicMicros() - start; }

void SleepUntil(int64_t t) {
  // The kernel's absolute sleep wakes within tens of microseconds: no spinning is needed for pacing. A
  // signal (SIGINT closing the window) cuts it short; the rest is slept, and the next pump sees the close.
  const int64_t at = start + t;
  const timespec until{static_cast<time_t>(at / 1'000'000), static_cast<long>(at % 1'000'000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace backend
