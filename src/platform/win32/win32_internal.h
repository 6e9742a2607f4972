// win32_internal.h -- what the files of the Win32 backend share among themselves.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// kit.h renames the game's WinMain(), which the Windows headers' declaration of the process entry
// would clash with; here, where the process entry is never called, that declaration is renamed too.
#pragma push_macro("WinMain")
#undef WinMain
#define WinMain WindowsProcessEntry
#include <windows.h>
#undef WinMain
#pragma pop_macro("WinMain")
// After windows.h, whose types it uses: the timer period, joysticks, waveOut; XInput's types (its DLL
// is loaded at run time).
#include <mmsystem.h>
#include <xinput.h>
// The backend's PlaySound is its own, not the multimedia library's PlaySoundW.
#undef PlaySound

#include <string>

namespace win32 {

// UTF-8 to UTF-16, for the wide-character API; malformed bytes become U+FFFD.
std::wstring Widen(const std::string& utf8);
// The system's text for an error code from GetLastError or the like, on one line.
std::string ErrorText(DWORD code);

// A bitmap of width x height pixels 0x00RRGGBB, rows top to bottom, whose pixels are at bits; null when
// it cannot be made.
HBITMAP CreatePixelBitmap(int width, int height, void*& bits);

// True when the texts are drawn with MS Gothic, false when GDI has no MS Gothic and the glyph atlas built
// into the program draws them.
bool DrawsWithMsGothic();

// A function of a DLL, by its name, as the type it has; nullptr when the DLL has none. GetProcAddress's
// FARPROC stands for any function, so the cast goes through void (*)(), the type for that.
template <typename Function>
Function DllFunction(HMODULE dll, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

// The clock: a 1-ms scheduler period and a precise timer while the window is open.
void OpenClock();
void CloseClock();

// Input devices: opened with the window, fed by its messages.
void OpenInput();
void CloseInput();
// Sees every message of the window first, and keeps what its keyboard, mouse and focus messages say.
void ObserveInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when a controller is attached: its state changes without any message, so it is polled.
bool ControllerAttached();

// Controllers: XInput pads by their standard layout, other joysticks through winmm by their raw buttons.
// Opened with the input devices; a device plugged in later is found within a second.
void OpenControllers();
void CloseControllers();
// The system says that devices came or went.
void DevicesChanged();
// What reads an XInput pad's state: XInputGetState from the system's DLL, unless a test puts a table of
// states in its place (nullptr gives the system's back). Takes effect when the controllers are opened.
using XInputGetStateFunction = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);
void UseXInput(XInputGetStateFunction getState);

// The audio device; a machine without one plays silently.
void OpenAudio();
void CloseAudio();

}  // namespace win32
