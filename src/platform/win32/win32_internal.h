// win32_internal.h -- what the files of the Win32 backend share among themselves.
#pragma once

#include "platform/system/windows_api.h"
// After windows.h, whose types it uses: the timer period, joysticks, waveOut; XInput's types (its DLL
// is loaded at run time).
#include <mmsystem.h>
#include <xinput.h>
// The backend's PlaySound is its own, not the multimedia library's PlaySoundW.
#undef PlaySound

#include <string>

#include "platform/backend.h"

namespace win32 {

// The window (window/win32_window.cpp): opened and shown; false, with why, when it cannot be.
bool OpenWindow(const backend::WindowSettings& settings, std::string& why);
void CloseWindow();

// The clock: a 1-ms scheduler period and a precise timer from start-up to the end.
void OpenClock();
void CloseClock();

// The keyboard and mouse: opened with the window, fed by its messages.
void OpenInput();
void CloseInput();
// Sees every message of the window first, and keeps what its keyboard, mouse and focus messages say.
void ObserveInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when a controller is attached: its state changes without any message, so it is polled.
bool ControllerAttached();

// Controllers: XInput pads by their standard layout, other joysticks through winmm by their raw buttons.
// Opened once the first frame is shown; a device plugged in later is found within a second.
void OpenControllers();
void CloseControllers();
// The system says that devices came or went.
void DevicesChanged();
// What reads an XInput pad's state: XInputGetState from the system's DLL, unless a test puts a table of
// states in its place (nullptr gives the system's back). Takes effect when the controllers are opened.
using XInputGetStateFunction = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);
void UseXInput(XInputGetStateFunction getState);

// The audio device, looked for once the first frame is shown (sounds loaded before wait for it); a
// machine without one plays silently.
void OpenAudio();
void CloseAudio();

}  // namespace win32
