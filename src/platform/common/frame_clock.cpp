// frame_clock.cpp -- the beat of 60 frames a second that ScreenFlip keeps, whatever the display's rate.
#include <optional>

#include "platform/common/kit_common.h"

namespace kit {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kFramesPerSecond = 60;

std::optional<int64_t> epoch;

}  // namespace

void ResetFrameClock() { epoch.reset(); }

int64_t NextPresentTime(int64_t now) {
  // The first frame goes out at once: a player waits for the window, not for a beat.
  if (!epoch) {
    epoch = now;
    return now;
  }
  // Later frames keep to a grid anchored there; a late frame takes the next beat, none is made up.
  int64_t frame = (now - *epoch) * kFramesPerSecond / kMicrosPerSecond;
  for (;; ++frame) {
    const int64_t at = *epoch + frame * kMicrosPerSecond / kFramesPerSecond;
    if (at > now) return at;
  }
}

}  // namespace kit
