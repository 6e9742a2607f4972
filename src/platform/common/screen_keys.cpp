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
#include "platform/kit.h"

namespace kit {
namespace {

std::array<bool, 256> altHeld{};     // by the key events: the left and right Alt
std::array<bool, 256> enterTaken{};  // an Enter pressed with Alt, until it is let go
bool altTaken = false;               // Alt has been part of Alt+Enter since it went down

bool IsAlt(int key) { return key == KEY_INPUT_LALT || key == KEY_INPUT_RALT; }
bool IsEnter(int key) { return key == KEY_INPUT_RETURN || key == KEY_INPUT_NUMPADENTER; }
bool AnyAltHeld() { return altHeld[KEY_INPUT_LALT] || altHeld[KEY_INPUT_RALT]; }

void ToggleFullscreen() { backend::SetFullscreen(!backend::Fullscreen()); }

}  // namespace

void HandleScreenKeys(const std::vector<backend::KeyEvent>& events) {
  for (const backend::KeyEvent& event : events) {
    if (event.key <= 0 || event.key >= 256) continue;
    if (IsAlt(event.key)) {
      altHeld[event.key] = event.down;
      if (!AnyAltHeld()) altTaken = false;
    } else if (IsEnter(event.key)) {
      if (event.down && AnyAltHeld() && !enterTaken[event.key]) {
        enterTaken[event.key] = altTaken = true;
        ToggleFullscreen();
      } else if (!event.down) {
        enterTaken[event.key] = false;
      }
    } else if (event.key == KEY_INPUT_F11 && event.down) {
      ToggleFullscreen();
    }
  }
}

void HideScreenKeys(std::array<bool, 256>& held) {
  // A release that never came as an event (the focus went elsewhere) still ends the combination.
  for (int key : {KEY_INPUT_LALT, KEY_INPUT_RALT, KEY_INPUT_RETURN, KEY_INPUT_NUMPADENTER}) {
    if (!held[key]) altHeld[key] = enterTaken[key] = false;
  }
  if (!AnyAltHeld()) altTaken = false;
  held[KEY_INPUT_F11] = false;
  for (int key : {KEY_INPUT_RETURN, KEY_INPUT_NUMPADENTER}) {
    if (enterTaken[key]) held[key] = false;
  }
  if (altTaken) held[KEY_INPUT_LALT] = held[KEY_INPUT_RALT] = false;
}

void ResetScreenKeys() {
  altHeld.fill(false);
  enterTaken.fill(false);
  altTaken = false;
}

}  // namespace kit
