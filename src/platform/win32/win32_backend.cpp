// win32_backend.cpp -- the Win32 backend's life: the steps of backend.h, each taken by the parts it is
// named for. The window is window/ (with its keyboard and mouse), the sound sound/ (waveOut and the MP3
// codec Windows ships), the controllers controllers/ (XInput and winmm); the texts come from GDI
// (system/glyphs_gdi.cpp).
#include "platform/backend.h"
#include "platform/win32/win32_internal.h"

namespace backend {

bool Open(const WindowSettings& settings, std::string& why) { return win32::OpenWindow(settings, why); }

void StartUp() {
  // The scheduler's tick at 1 ms and a precise timer: the game's waits keep its beat.
  win32::OpenClock();
}

void FirstFrameShown() {
  win32::OpenControllers();
  win32::OpenAudio();
}

void FrameShown(bool) {}

bool Close() {
  win32::CloseAudio();
  win32::CloseControllers();
  win32::CloseWindow();
  win32::CloseClock();
  return true;
}

}  // namespace backend
