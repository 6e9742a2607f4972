// win32_controllers.cpp -- controllers on Windows: XInput pads read by their standard layout, other
// joysticks through winmm by their raw buttons, first stick and hat switch, both found again when plugged
// in.
//
// XInput's DLL is loaded at run time from the system folder (xinput1_4, or xinput9_1_0 where Windows is
// older), so zorb.exe needs no DLL beyond those every Windows has. An Xbox pad is a winmm joystick as
// well; while an XInput pad is attached the winmm joysticks are left out, so that no pad counts twice.
#include <array>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/win32_internal.h"

// winmm's own: it looks for joysticks again after devices came or went. mmsystem.h leaves it out.
extern "C" MMRESULT WINAPI joyConfigChanged(DWORD flags);

namespace win32 {
namespace {

constexpr DWORD kXInputSlots = 4;
// Asking an empty slot or joystick number is slow: the XInput slots are asked again once a second, the
// winmm joystick numbers every three seconds (each asks the joystick driver, which Wine looks for along
// the whole PATH every time: a tenth of the game's CPU on the title). A device that Windows announces
// (WM_DEVICECHANGE) is looked for at once.
constexpr int64_t kLookAgainMicros = 1'000'000;
constexpr int64_t kJoysticksLookAgainMicros = 3'000'000;

struct XInputBit {
  WORD bit;
  backend::StandardButton button;
};
constexpr XInputBit kXInputButtons[] = {
    {XINPUT_GAMEPAD_A, backend::kPadA},
    {XINPUT_GAMEPAD_B, backend::kPadB},
    {XINPUT_GAMEPAD_X, backend::kPadX},
    {XINPUT_GAMEPAD_Y, backend::kPadY},
    {XINPUT_GAMEPAD_BACK, backend::kPadBack},
    {XINPUT_GAMEPAD_START, backend::kPadStart},
    {XINPUT_GAMEPAD_LEFT_THUMB, backend::kPadLeftStick},
    {XINPUT_GAMEPAD_RIGHT_THUMB, backend::kPadRightStick},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, backend::kPadLeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, backend::kPadRightShoulder},
    {XINPUT_GAMEPAD_DPAD_UP, backend::kPadDpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, backend::kPadDpadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, backend::kPadDpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, backend::kPadDpadRight},
};

struct Joystick {
  UINT id = 0;
  JOYCAPSW caps{};
  uint64_t attachOrder = 0;
};

// What a test puts in place of XInput (nullptr: the system's).
XInputGetStateFunction xinputForTests = nullptr;

// Everything the controllers hold while they are open, with one reset when they close.
struct State {
  XInputGetStateFunction xinputGetState = nullptr;
  HMODULE xinputLibrary = nullptr;
  std::array<uint64_t, kXInputSlots> slotOrder{};  // 0 while the slot has no pad
  std::vector<Joystick> joysticks;
  uint64_t attachCount = 0;
  int64_t lastLook = 0;
  int64_t lastJoysticksLook = 0;
  bool lookNow = true;
};
State pads;

void LoadXInput() {
  if (xinputForTests) {
    pads.xinputGetState = xinputForTests;
    return;
  }
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
    // From the system folder only: a DLL of that name beside the game or in the working folder is no
    // stand-in for the system's.
    pads.xinputLibrary = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!pads.xinputLibrary) continue;
    pads.xinputGetState = windows_api::DllFunction<XInputGetStateFunction>(pads.xinputLibrary, "XInputGetState");
    if (pads.xinputGetState) return;
    FreeLibrary(pads.xinputLibrary);
    pads.xinputLibrary = nullptr;
  }
}

// A stick axis from the range the driver reports to -32768 (left, up) ... 32767 (right, down).
int ScaleAxis(DWORD value, UINT low, UINT high) {
  if (high <= low) return 0;
  const int64_t scaled = (static_cast<int64_t>(value) - low) * 65535 / (high - low) - 32768;
  return static_cast<int>(scaled < -32768 ? -32768 : scaled > 32767 ? 32767 : scaled);
}

}  // namespace

void ApplyHat(DWORD pov, int& axisX, int& axisY) {
  // Hundredths of a degree clockwise from up; JOY_POVCENTERED (65535) or anything past a turn is let go.
  if (pov >= 36000) return;
  // Eight directions, each covering 45 degrees around its own.
  constexpr int kX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  constexpr int kY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int direction = static_cast<int>((pov + 2250) / 4500) % 8;
  if (kX[direction]) axisX = kX[direction] < 0 ? -32768 : 32767;
  if (kY[direction]) axisY = kY[direction] < 0 ? -32768 : 32767;
}

namespace {

backend::ControllerState PadState(const XINPUT_GAMEPAD& pad, uint64_t attachOrder) {
  backend::ControllerState state;
  state.readable = true;
  state.standardLayout = true;
  state.attachOrder = attachOrder;
  state.axisX = pad.sThumbLX;
  state.axisY = pad.sThumbLY == -32768 ? 32767 : -pad.sThumbLY;  // XInput's up is positive
  state.leftTrigger = pad.bLeftTrigger * 32767 / 255;
  state.rightTrigger = pad.bRightTrigger * 32767 / 255;
  for (const XInputBit& entry : kXInputButtons) {
    if (pad.wButtons & entry.bit) state.buttons |= 1u << entry.button;
  }
  return state;
}

void ReadXInput(bool lookAll, std::vector<backend::ControllerState>& out) {
  if (!pads.xinputGetState) return;
  for (DWORD slot = 0; slot < kXInputSlots; ++slot) {
    if (!pads.slotOrder[slot] && !lookAll) continue;
    XINPUT_STATE state{};
    if (pads.xinputGetState(slot, &state) != ERROR_SUCCESS) {
      pads.slotOrder[slot] = 0;  // unplugged: nothing of it is held
      continue;
    }
    if (!pads.slotOrder[slot]) pads.slotOrder[slot] = ++pads.attachCount;
    out.push_back(PadState(state.Gamepad, pads.slotOrder[slot]));
  }
}

bool ReadJoystick(UINT id, JOYINFOEX& info) {
  info = JOYINFOEX{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  return joyGetPosEx(id, &info) == JOYERR_NOERROR;
}

void ReadWinmm(bool lookAll, bool skip, std::vector<backend::ControllerState>& out) {
  if (lookAll) {
    const UINT slots = joyGetNumDevs();
    for (UINT id = 0; id < slots; ++id) {
      bool known = false;
      for (const Joystick& joystick : pads.joysticks) known = known || joystick.id == id;
      JOYINFOEX info;
      Joystick joystick;
      if (known || !ReadJoystick(id, info) || joyGetDevCapsW(id, &joystick.caps, sizeof joystick.caps) != 0) continue;
      joystick.id = id;
      joystick.attachOrder = ++pads.attachCount;
      pads.joysticks.push_back(joystick);
    }
  }
  std::erase_if(pads.joysticks, [&](const Joystick& joystick) {
    JOYINFOEX info;
    if (!ReadJoystick(joystick.id, info)) return true;  // unplugged: found again when it comes back
    if (skip) return false;
    backend::ControllerState state;
    state.readable = true;
    state.attachOrder = joystick.attachOrder;
    state.axisX = ScaleAxis(info.dwXpos, joystick.caps.wXmin, joystick.caps.wXmax);
    state.axisY = ScaleAxis(info.dwYpos, joystick.caps.wYmin, joystick.caps.wYmax);
    // Pads whose D-pad is a hat switch (most that are not Xbox pads) steer with it as with the stick.
    if (joystick.caps.wCaps & JOYCAPS_HASPOV) ApplyHat(info.dwPOV, state.axisX, state.axisY);
    state.buttons = info.dwButtons & 0xFFFFFFu;
    out.push_back(state);
    return false;
  });
}

}  // namespace

void UseXInput(XInputGetStateFunction getState) { xinputForTests = getState; }

void OpenControllers() {
  CloseControllers();
  LoadXInput();
}

void CloseControllers() {
  if (pads.xinputLibrary) FreeLibrary(pads.xinputLibrary);
  pads = State{};
}

void DevicesChanged() {
  joyConfigChanged(0);
  pads.lookNow = true;
}

bool ControllerAttached() {
  for (uint64_t order : pads.slotOrder) {
    if (order) return true;
  }
  return !pads.joysticks.empty();
}

}  // namespace win32

namespace backend {

void ReadControllers(std::vector<ControllerState>& controllers) {
  const int64_t now = NowMicros();
  win32::State& pads = win32::pads;
  const bool lookAll = pads.lookNow || now - pads.lastLook >= win32::kLookAgainMicros;
  const bool lookForJoysticks = pads.lookNow || now - pads.lastJoysticksLook >= win32::kJoysticksLookAgainMicros;
  if (lookAll) pads.lastLook = now;
  if (lookForJoysticks) pads.lastJoysticksLook = now;
  pads.lookNow = false;
  const size_t before = controllers.size();
  win32::ReadXInput(lookAll, controllers);
  win32::ReadWinmm(lookForJoysticks, controllers.size() > before, controllers);
}

}  // namespace backend
