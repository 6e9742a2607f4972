// sdl_clock.cpp -- the monotonic clock and a sleep precise to well under a millisecond.
#include <chrono>
#include <thread>

#include "platform/backend.h"

namespace backend {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point start = Clock::now();

}  // namespace

int64_t NowMicros() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count(); }

void SleepUntil(int64_t t) {
  // The kernel's absolute sleep wakes within tens of microseconds: no spinning is needed for pacing.
  std::this_thread::sleep_until(start + std::chrono::microseconds(t));
}

}  // namespace backend
