// lifecycle.cpp -- the kit's life, step by step: start-up, the window opened, the first frame shown, each
// frame shown, shutdown (each step answered by the backend: backend.h); and the window's settings.
#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {
namespace {

backend::WindowSettings settings;
bool running = false;
bool firstFrameShown = false;
Observer* observer = nullptr;

}  // namespace

bool Running() { return running; }

void WaitWhileInactive() {
  // A window opened without the focus (the player clicked elsewhere while it started) still shows its
  // first frame: the game stands still only after that, rather than in a black window.
  if (!firstFrameShown || backend::WindowClosed() || backend::WindowActive()) return;
  while (!backend::WindowClosed() && !backend::WindowActive()) {
    backend::WaitForEvents(backend::NowMicros() + 100'000);
  }
  // What was pressed and let go meanwhile is not played when the window comes back.
  PumpMessages();
  ForgetTaps();
}

void FramePresented(bool sent) {
  if (!firstFrameShown) {
    firstFrameShown = true;
    backend::FirstFrameShown();
  }
  backend::FrameShown(sent);
}

void SetWindowScale(int scale) { settings.scale = scale; }
void SetStartFullscreen(bool fullscreen) { settings.fullscreen = fullscreen; }

Observer* CurrentObserver() { return observer; }
void SetObserver(Observer* o) { observer = o; }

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
    messages::Say("cannot start: " + why);
    return -1;
  }
  backend::StartUp();
  // A new session: each of its messages said once is said afresh.
  messages::ForgetSaidOnce();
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
