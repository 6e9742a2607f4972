// headless.h -- the headless backend's controls: a virtual clock that never sleeps, and input that
// follows a script of held keys over time. Tests and replays drive the game through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace headless {

// From atMicros of the virtual clock on, exactly these keys and controller buttons are held.
struct InputChange {
  int64_t atMicros = 0;
  std::vector<int> keys;    // KEY_INPUT_* codes
  uint32_t padButtons = 0;  // bit n - 1 for controller button n
  int padAxisX = 0;         // controller stick, -32768 ... 32767
  int padAxisY = 0;
  int padLeftTrigger = 0;  // a controller of the standard layout: 0 ... 32767
  int padRightTrigger = 0;
};

struct Script {
  std::vector<InputChange> changes;      // in order of time
  std::optional<int64_t> closeAtMicros;  // the window is closed then
  std::optional<int64_t> loseAtMicros;   // the window is lost then, as when its display goes away
  // (time, window active from then on). Keys held or let go while it is inactive send it no events.
  std::vector<std::pair<int64_t, bool>> activeChanges;
  bool controllerAttached = false;
  bool controllerUnreadable = false;  // attached at start, then unplugged
  bool controllerStandard = false;    // padButtons are the standard layout's (backend::StandardButton)
};

// Replaces the script; the virtual clock keeps its time. Takes effect at the next message pump.
void SetScript(const Script& script);
// From the current virtual time on, exactly these keys are held (a shortcut for tests).
void HoldKeys(const std::vector<int>& keys, uint32_t padButtons = 0);
// Closes the window now, as its close button would.
void CloseWindow();
// Loses the window now, as when its display goes away: it counts as closed, and Close tells it was lost.
void LoseWindow();
// Makes the next Open fail, as it does without a display.
void FailNextOpen();

// How long every sound plays, on the virtual clock: its voice is busy meanwhile.
constexpr int64_t kSoundMicros = 1'000'000;

// The virtual clock.
int64_t NowMicros();
// Presents so far, and sound starts so far, since the backend was opened.
int PresentCount();
int SoundPlayCount();
// The rows the last present was told had changed.
const std::vector<backend::RowSpan>& LastChangedRows();
// The voice of each sound start so far, in order.
const std::vector<int>& VoicesPlayed();

}  // namespace headless
