// win32_clock.cpp -- the monotonic clock from the performance counter, and a sleep precise to well
// under a millisecond.
//
// Windows wakes a sleeping thread only on its scheduler tick, 15.6 ms unless someone asks for less:
// the frame clock would stutter. So while the window is open the tick is 1 ms (timeBeginPeriod), and a
// high-resolution waitable timer is used where Windows has one (10 version 1803 and later): the thread
// sleeps on it the whole way, as a bare client does, since each wake to yield is a system call (a
// request to the wineserver under Wine). Without one, the last fraction of a millisecond is spent
// yielding, since Sleep may oversleep by a tick.
#include "platform/backend.h"
#include "platform/win32/win32_internal.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace win32 {
namespace {

int64_t CounterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

const int64_t frequency = CounterFrequency();
const int64_t start = CounterNow();

// What the clock holds from start-up to the end, with one reset.
struct State {
  HANDLE preciseTimer = nullptr;
  bool periodSet = false;
};
State state;

// How early a Sleep ends, to be sure not to oversleep; the rest is spent yielding.
constexpr int64_t kSleepMarginMicros = 1500;

}  // namespace

void OpenClock() {
  state.periodSet = timeBeginPeriod(1) == TIMERR_NOERROR;
  state.preciseTimer =
      CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
}

void CloseClock() {
  if (state.preciseTimer) CloseHandle(state.preciseTimer);
  if (state.periodSet) timeEndPeriod(1);
  state = State{};
}

}  // namespace win32

namespace backend {

int64_t NowMicros() {
  const int64_t ticks = win32::CounterNow() - win32::start;
  // Split so that the product cannot overflow however long the machine has run.
  return ticks / win32::frequency * 1'000'000 + ticks % win32::frequency * 1'000'000 / win32::frequency;
}

void SleepUntil(int64_t t) {
  for (;;) {
    const int64_t left = t - NowMicros();
    if (left <= 0) return;
    if (win32::state.preciseTimer) {
      // A timer that fires a little early is set again for what is left.
      LARGE_INTEGER due;
      due.QuadPart = -left * 10;  // relative, in 100 ns
      if (SetWaitableTimer(win32::state.preciseTimer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(win32::state.preciseTimer, INFINITE);
        continue;
      }
    }
    if (left >= win32::kSleepMarginMicros + 1000) {
      // Sleep(n) may last up to a tick longer than n ms: the margin absorbs that.
      Sleep(static_cast<DWORD>((left - win32::kSleepMarginMicros) / 1000));
    } else {
      SwitchToThread();
    }
  }
}

}  // namespace backend
