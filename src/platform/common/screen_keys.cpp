// screen_keys.cpp -- F11 and Alt+Enter switch between the window and fullscreen. They belong to the kit:
// the game never sees them, neither in the input word nor in CheckHitKey, CheckHitKeyAll or WaitKey.
//
// A lone Alt stays a key as it always was (it ends WaitKey's wait for a press, and holding it prolongs
// the wait for everything to be let go). Once Enter is pressed during its hold, that Alt and that Enter
// are the kit's until each is let go, so the switch neither ends nor prolongs a wait after that moment.
#include <array>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"

namespace kit {
namespace {

bool IsAlt(int key) { return key == KEY_INPUT_LALT || key == KEY_INPUT_RALT; }
bool IsEnter(int key) { return key == KEY_INPUT_RETURN || key == KEY_INPUT_NUMPADENTER; }
bool AnyAltHeld() { return state.screenKeys.altHeld[KEY_INPUT_LALT] || state.screenKeys.altHeld[KEY_INPUT_RALT]; }

void ToggleFullscreen() { backend::SetFullscreen(!backend::Fullscreen()); }

}  // namespace

void HandleScreenKeys(const std::vector<backend::KeyEvent>& events) {
  State::ScreenKeys& keys = state.screenKeys;
  for (const backend::KeyEvent& event : events) {
    if (event.key <= 0 || event.key >= 256) continue;
    if (IsAlt(event.key)) {
      keys.altHeld[event.key] = event.down;
      if (!AnyAltHeld()) keys.altTaken = false;
    } else if (IsEnter(event.key)) {
      if (event.down && AnyAltHeld() && !keys.enterTaken[event.key]) {
        keys.enterTaken[event.key] = keys.altTaken = true;
        ToggleFullscreen();
      } else if (!event.down) {
        keys.enterTaken[event.key] = false;
      }
    } else if (event.key == KEY_INPUT_F11 && event.down) {
      ToggleFullscreen();
    }
  }
}

void HideScreenKeys(std::array<bool, 256>& held) {
  State::ScreenKeys& keys = state.screenKeys;
  // A release that never came as an event (the focus went elsewhere) still ends the combination.
  for (int key : {KEY_INPUT_LALT, KEY_INPUT_RALT, KEY_INPUT_RETURN, KEY_INPUT_NUMPADENTER}) {
    if (!held[key]) keys.altHeld[key] = keys.enterTaken[key] = false;
  }
  if (!AnyAltHeld()) keys.altTaken = false;
  held[KEY_INPUT_F11] = false;
  for (int key : {KEY_INPUT_RETURN, KEY_INPUT_NUMPADENTER}) {
    if (keys.enterTaken[key]) held[key] = false;
  }
  if (keys.altTaken) held[KEY_INPUT_LALT] = held[KEY_INPUT_RALT] = false;
}

}  // namespace kit
