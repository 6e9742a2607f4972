// frame_clock.cpp -- the beat of 60 frames a second that ScreenFlip keeps, whatever the display's rate (a
// multiple of it for a replay watched faster).
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"

namespace kit {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kFramesPerSecond = 60;

}  // namespace

void SetReplaySpeed(int speed) { state.settings.replaySpeed = speed < 1 ? 1 : speed; }

int PaceFactor() { return Replaying() ? state.settings.replaySpeed : 1; }

int64_t NextPresentTime(int64_t now) {
  std::optional<int64_t>& epoch = state.clock.epoch;
  int& epochSpeed = state.clock.epochSpeed;
  // The first frame goes out at once: a player waits for the window, not for a beat. So does the first
  // at a new pace.
  if (!epoch || epochSpeed != PaceFactor()) {
    epoch = now;
    epochSpeed = PaceFactor();
    return now;
  }
  // Later frames keep to a grid anchored there; a late frame takes the next beat, none is made up.
  const int64_t framesPerSecond = kFramesPerSecond * epochSpeed;
  int64_t frame = (now - *epoch) * framesPerSecond / kMicrosPerSecond;
  for (;; ++frame) {
    const int64_t at = *epoch + frame * kMicrosPerSecond / framesPerSecond;
    if (at > now) return at;
  }
}

}  // namespace kit
