// win32_input.cpp -- the keyboard and mouse on the Windows API, reported as kit key codes.
//
// The kit's key codes are the keyboard's scan codes, with 0x80 added for the extended keys: the
// arrows are extended, the keypad is not. So a key's place is its scan code, which tells keypad 2
// from the Down arrow whatever Num Lock says (with Num Lock off, keypad 2 also sends VK_DOWN). What the
// layout types on the key is its virtual-key code (a letter or a digit), or the character the layout
// gives a punctuation key; the kit's layout rule decides from the two.
#include <array>
#include <vector>

#include "platform/backend.h"
#include "platform/common/keyboard_layout.h"
#include "platform/kit.h"
#include "platform/win32/win32_internal.h"

namespace win32 {
namespace {

// Everything the keyboard and mouse hold, with one reset.
struct State {
  std::array<bool, 256> held{};
  std::vector<backend::KeyEvent> keyEvents;
  unsigned mouseButtons = 0;
};
State state;

// What the active layout types on the key of a virtual-key code, unshifted: the letters and digits are
// their codes; the punctuation keys (VK_OEM_*) type what the layout puts there. 0 for any other key.
char32_t Typed(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<char32_t>(vk);
  const bool punctuation = (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_8) || vk == VK_OEM_102;
  if (!punctuation) return 0;
  return static_cast<char32_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu);  // the top bit marks a dead key
}

// The kit key code of a key, from its virtual-key code and its scan code (0xE0 added when extended).
int KeyCode(UINT vk, UINT scan) {
  switch (vk) {
    // Windows swaps these two: Pause comes without the extended flag, Num Lock with it.
    case VK_PAUSE:
      return KEY_INPUT_PAUSE;
    case VK_NUMLOCK:
      return KEY_INPUT_NUMLOCK;
    // The lock keys, whatever the keyboard's scan codes for them.
    case VK_CAPITAL:
      return KEY_INPUT_CAPSLOCK;
    case VK_KANA:
      return KEY_INPUT_KANA;
    case VK_KANJI:
    case VK_OEM_AUTO:
    case VK_OEM_ENLW:
      return KEY_INPUT_KANJI;
    default:
      break;
  }
  if (scan == 0) scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC_EX);  // keys sent by programs may lack one
  const int position = static_cast<int>(scan & 0x7F) | ((scan & 0xFF00) != 0 ? 0x80 : 0);
  return keyboard_layout::KitKey(position, Typed(vk));
}

int KeyCodeOfMessage(WPARAM wParam, LPARAM lParam) {
  const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
  const bool extended = (lParam & (1 << 24)) != 0;
  return KeyCode(static_cast<UINT>(wParam), extended ? (0xE000 | scan) : scan);
}

void ForgetHeld() {
  state.held.fill(false);
  state.mouseButtons = 0;
}

// Takes what is held now, when the window gets the keyboard back: keys pressed meanwhile sent their
// messages to another window.
void ReadHeldKeys() {
  state.held.fill(false);
  for (UINT vk = VK_BACK; vk <= VK_OEM_CLEAR; ++vk) {
    // The generic shift, control and alt codes stand for their left and right keys, read on their own.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) continue;
    if (GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) {
      const int code = KeyCode(vk, 0);
      if (code > 0 && code < 256) state.held[code] = true;
    }
  }
}

unsigned MouseBit(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return 4;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      return HIWORD(wParam) == XBUTTON1 ? 8 : 16;
    default:
      return 0;
  }
}

}  // namespace

void OpenInput() { state = State{}; }

void CloseInput() { state = State{}; }

void ObserveInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const int code = KeyCodeOfMessage(wParam, lParam);
      if (code <= 0 || code >= 256) break;
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      const bool repeat = down && (lParam & (1 << 30)) != 0;  // held before this message: a repeat
      state.held[code] = down;
      if (!repeat) state.keyEvents.push_back({code, down});
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      // Held over the window: its release is ours even if the pointer has left by then.
      if (state.mouseButtons == 0) SetCapture(window);
      state.mouseButtons |= MouseBit(message, wParam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      state.mouseButtons &= ~MouseBit(message, wParam);
      if (state.mouseButtons == 0) ReleaseCapture();
      break;
    case WM_CAPTURECHANGED:
      state.mouseButtons = 0;
      break;
    case WM_KILLFOCUS:
      ForgetHeld();  // the releases of these keys go to the window that has the focus now
      break;
    case WM_SETFOCUS:
      ReadHeldKeys();
      break;
    default:
      break;
  }
}

}  // namespace win32

namespace backend {

void ReadKeyboard(std::array<bool, 256>& held) { held = win32::state.held; }

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), win32::state.keyEvents.begin(), win32::state.keyEvents.end());
  win32::state.keyEvents.clear();
}

bool MouseButtonHeld() { return win32::state.mouseButtons != 0; }

}  // namespace backend
