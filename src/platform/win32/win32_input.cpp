// win32_input.cpp -- the keyboard, mouse and controller 1 on the Windows API, reported as kit key codes.
//
// The kit's key codes are the keyboard's scan codes, with 0x80 added for the extended keys: the
// arrows are extended, the keypad is not. So a key is taken by its scan code, which tells keypad 2
// from the Down arrow whatever Num Lock says (with Num Lock off, keypad 2 also sends VK_DOWN). Letters
// and digits are taken by their virtual-key code instead, which follows the keyboard layout: the key
// that types Z is Z wherever it sits.
#include <array>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/letter_keys.h"
#include "platform/win32/win32_internal.h"

namespace win32 {
namespace {

constexpr UINT kNoController = ~0u;

std::array<bool, 256> held{};
unsigned mouseButtons = 0;
UINT controllerId = kNoController;
JOYCAPSW controllerCaps{};

// The kit key code of a key, from its virtual-key code and its scan code (0xE0 added when extended).
int KeyCode(UINT vk, UINT scan) {
  if (vk >= 'A' && vk <= 'Z') return backend::kLetterKeys[vk - 'A'];
  if (vk >= '0' && vk <= '9') return backend::kDigitKeys[vk - '0'];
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
  const int code = static_cast<int>(scan & 0x7F) | ((scan & 0xFF00) != 0 ? 0x80 : 0);
  return code;
}

int KeyCodeOfMessage(WPARAM wParam, LPARAM lParam) {
  const UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
  const bool extended = (lParam & (1 << 24)) != 0;
  return KeyCode(static_cast<UINT>(wParam), extended ? (0xE000 | scan) : scan);
}

void ForgetHeld() {
  held.fill(false);
  mouseButtons = 0;
}

// Takes what is held now, when the window gets the keyboard back: keys pressed meanwhile sent their
// messages to another window.
void ReadHeldKeys() {
  held.fill(false);
  for (UINT vk = VK_BACK; vk <= VK_OEM_CLEAR; ++vk) {
    // The generic shift, control and alt codes stand for their left and right keys, read on their own.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) continue;
    if (GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) {
      const int code = KeyCode(vk, 0);
      if (code > 0 && code < 256) held[code] = true;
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

// A stick axis from the range the driver reports to -32768 (left, up) ... 32767 (right, down).
int ScaleAxis(DWORD value, UINT low, UINT high) {
  if (high <= low) return 0;
  const int64_t scaled = (static_cast<int64_t>(value) - low) * 65535 / (high - low) - 32768;
  return static_cast<int>(scaled < -32768 ? -32768 : scaled > 32767 ? 32767 : scaled);
}

}  // namespace

void OpenInput() {
  ForgetHeld();
  // Controller 1 is the first joystick attached now; one plugged in later is not used.
  controllerId = kNoController;
  const UINT slots = joyGetNumDevs();
  for (UINT id = 0; id < slots; ++id) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    if (joyGetPosEx(id, &info) == JOYERR_NOERROR &&
        joyGetDevCapsW(id, &controllerCaps, sizeof controllerCaps) == JOYERR_NOERROR) {
      controllerId = id;
      break;
    }
  }
}

void CloseInput() {
  ForgetHeld();
  controllerId = kNoController;
}

bool ControllerAttached() { return controllerId != kNoController; }

void ObserveInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const int code = KeyCodeOfMessage(wParam, lParam);
      if (code > 0 && code < 256) held[code] = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      // Held over the window: its release is ours even if the pointer has left by then.
      if (mouseButtons == 0) SetCapture(window);
      mouseButtons |= MouseBit(message, wParam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      mouseButtons &= ~MouseBit(message, wParam);
      if (mouseButtons == 0) ReleaseCapture();
      break;
    case WM_CAPTURECHANGED:
      mouseButtons = 0;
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

void ReadKeyboard(std::array<bool, 256>& held) { held = win32::held; }

ControllerState ReadController() {
  ControllerState state;
  if (win32::controllerId == win32::kNoController) return state;
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  // Unplugged, or otherwise unreadable: nothing of it counts until it answers again.
  if (joyGetPosEx(win32::controllerId, &info) != JOYERR_NOERROR) return state;
  const JOYCAPSW& caps = win32::controllerCaps;
  state.readable = true;
  state.axisX = win32::ScaleAxis(info.dwXpos, caps.wXmin, caps.wXmax);
  state.axisY = win32::ScaleAxis(info.dwYpos, caps.wYmin, caps.wYmax);
  state.buttons = info.dwButtons & 0xFFFFFFu;
  return state;
}

bool MouseButtonHeld() { return win32::mouseButtons != 0; }

}  // namespace backend
