// windows_api.h -- the Windows headers as the kit includes them, and the small helpers that the Win32
// backend and the glyphs from GDI (used by the headless backend on Windows too) share.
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

#include <string>

namespace windows_api {

// UTF-8 to UTF-16, for the wide-character API; malformed bytes become U+FFFD.
std::wstring Widen(const std::string& utf8);
// The system's text for an error code from GetLastError or the like, on one line.
std::string ErrorText(DWORD code);

// A bitmap of width x height pixels 0x00RRGGBB, rows top to bottom, whose pixels are at bits; null when
// it cannot be made.
HBITMAP CreatePixelBitmap(int width, int height, void*& bits);

// A function of a DLL, by its name, as the type it has; nullptr when the DLL has none. GetProcAddress's
// FARPROC stands for any function, so the cast goes through void (*)(), the type for that.
template <typename Function>
Function DllFunction(HMODULE dll, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

}  // namespace windows_api
