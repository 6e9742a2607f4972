// waits.cpp -- WaitTimer: a timed wait that keeps the window answering and ends when it is closed.
#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/kit.h"

int WaitTimer(int ms) {
  kit::EndPollStreak();
  kit::EndTaps();
  const int64_t deadline = backend::NowMicros() + static_cast<int64_t>(ms < 0 ? 0 : ms) * 1000 / kit::PaceFactor();
  for (;;) {
    kit::PumpMessages();
    kit::WaitWhileInactive();
    if (backend::WindowClosed() || backend::NowMicros() >= deadline) return 0;
    backend::WaitForEvents(deadline);
  }
}
