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
// After windows.h, whose types it uses: the timer period, joysticks, waveOut.
#include <mmsystem.h>
// The backend's PlaySound is its own, not the multimedia library's PlaySoundW.
#undef PlaySound

#include <string>

namespace win32 {

// UTF-8 to UTF-16, for the wide-character API; malformed bytes become U+FFFD.
std::wstring Widen(const std::string& utf8);
// The system's text for an error code from GetLastError or the like, on one line.
std::string ErrorText(DWORD code);

// The clock: a 1-ms scheduler period and a precise timer while the window is open.
void OpenClock();
void CloseClock();

// Input devices: opened with the window, fed by its messages.
void OpenInput();
void CloseInput();
// Sees every message of the window first, and keeps what its keyboard, mouse and focus messages say.
void ObserveInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when controller 1 is attached: its state changes without any message, so it is polled.
bool ControllerAttached();

// The audio device; a machine without one plays silently.
void OpenAudio();
void CloseAudio();

}  // namespace win32
