// lifecycle.cpp -- start-up and shutdown of the kit, the window's settings, and the message pump.
#include <cstdio>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/kit.h"

namespace kit {
namespace {

backend::WindowSettings settings;
bool running = false;
bool firstFrameShown = false;
Observer* observer = nullptr;

}  // namespace

bool Running() { return running; }

void NoteFrameShown() { firstFrameShown = true; }

void WaitWhileInactive() {
  // A window that opens without the focus (behind another, a page loaded in the background) still
  // shows its first frame: the freeze while inactive begins after it.
  if (!firstFrameShown) return;
  while (!backend::WindowClosed() && !backend::WindowActive()) {
    backend::WaitForEvents(backend::NowMicros() + 100'000);
  }
}

void SetWindowScale(int scale) { settings.scale = scale; }
void SetStartFullscreen(bool fullscreen) { settings.fullscreen = fullscreen; }

Observer* CurrentObserver() { return observer; }
void SetObserver(Observer* o) { observer = o; }

void Complain(const std::string& message) { std::fprintf(stderr, "zorb: %s\n", message.c_str()); }

}  // namespace kit

int SetWindowIconID(int id) {
  kit::settings.iconId = id;
  return 0;
}

int SetMainWindowText(const char* text) {
  kit::settings.title = text ? text : "";
  return 0;
}

int ChangeWindowMode(int windowed) {
  // Full screen is not offered: the game asks only for a window.
  return windowed ? 0 : -1;
}

int DxLib_Init() {
  if (kit::running) return 0;
  std::string why;
  if (!backend::Open(kit::settings, why)) {
    kit::Complain("cannot start: " + why);
    return -1;
  }
  kit::running = true;
  kit::firstFrameShown = false;
  kit::FindMediaRoot();
  kit::SeedRandom();
  kit::ResetInput();
  kit::ResetFrameClock();
  kit::TapeStarted();
  return 0;
}

int DxLib_End() {
  if (!kit::running) return 0;
  kit::TapeStopped();
  kit::ResetFiles();
  kit::ResetText();
  kit::ResetPictures();
  kit::ResetInput();
  kit::ResetSounds();
  backend::Close();
  kit::running = false;
  return 0;
}

int ProcessMessage() {
  kit::PumpMessages();
  kit::WaitWhileInactive();
  return kit::TapeAnswer(kit::TapeStream::kProcessMessage, backend::WindowClosed() ? -1 : 0);
}

int SetDrawScreen(int screen) { return screen == DX_SCREEN_BACK ? 0 : -1; }
