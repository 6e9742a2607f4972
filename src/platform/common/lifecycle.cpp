// lifecycle.cpp -- the kit's life, step by step: start-up, the window opened, the first frame shown, each
// frame shown, shutdown (each step answered by the backend: backend.h); and the window's settings.
#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {

bool Running() { return state.life.running; }
bool WindowLost() { return state.life.windowLost; }

void WaitWhileInactive() {
  // A window opened without the focus (the player clicked elsewhere while it started) still shows its
  // first frame: the game stands still only after that, rather than in a black window.
  if (!state.life.firstFrameShown || backend::WindowClosed() || backend::WindowActive()) return;
  while (!backend::WindowClosed() && !backend::WindowActive()) {
    backend::WaitForEvents(backend::NowMicros() + 100'000);
  }
  // What was pressed and let go meanwhile is not played when the window comes back.
  PumpMessages();
  ForgetTaps();
}

void FramePresented(bool sent) {
  if (!state.life.firstFrameShown) {
    state.life.firstFrameShown = true;
    backend::FirstFrameShown();
  }
  backend::FrameShown(sent);
}

void SetWindowScale(int scale) { state.settings.window.scale = scale; }
void SetStartFullscreen(bool fullscreen) { state.settings.window.fullscreen = fullscreen; }

Observer* CurrentObserver() { return state.settings.observer; }
void SetObserver(Observer* o) { state.settings.observer = o; }

}  // namespace kit

int SetWindowIconID(int id) {
  kit::state.settings.window.iconId = id;
  return 0;
}

int SetMainWindowText(const char* text) {
  kit::state.settings.window.title = text ? text : "";
  return 0;
}

int ChangeWindowMode(int windowed) {
  // Full screen is not offered: the game asks only for a window.
  return windowed ? 0 : -1;
}

int DxLib_Init() {
  if (kit::state.life.running) return 0;
  std::string why;
  if (!backend::Open(kit::state.settings.window, why)) {
    messages::Say("cannot start: " + why);
    return -1;
  }
  backend::StartUp();
  // A new session: each of its messages said once is said afresh.
  messages::ForgetSaidOnce();
  kit::ResetState();
  kit::state.life.running = true;
  kit::FindMediaRoot();
  kit::SeedRandom();
  kit::RecorderStarted();
  return 0;
}

int DxLib_End() {
  if (!kit::state.life.running) return 0;
  // The recording is closed whole before anything else: whatever happens next, it has the game.
  kit::RecorderStopped();
  backend::ReleaseSounds();
  const bool closed = backend::Close();
  // After the backend has closed: until then it may show the back buffer again.
  kit::ResetState();
  messages::ForgetWindowNotes();
  kit::state.life.windowLost = !closed;
  return closed ? 0 : -1;
}

int ProcessMessage() {
  kit::PumpMessages();
  kit::WaitWhileInactive();
  return kit::RecorderAnswer(kit::RecordingStream::kProcessMessage, backend::WindowClosed() ? -1 : 0);
}

int SetDrawScreen(int screen) { return screen == DX_SCREEN_BACK ? 0 : -1; }
