// web_backend.cpp -- the backend in a browser page: the canvas, the page's keys, pads and focus, and
// waits that hand the thread back to the browser.
//
// The game's loop never returns to the browser, so every wait yields (ASYNCIFY keeps the stack), and
// the browser delivers input only then. Frames are paced by the clock, not by animation frames: the
// game keeps 60 frames a second on a 60, 120 or 144 Hz display alike.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/web/web_js.h"

namespace backend {
namespace {

// A polling wait looks at the input about every 4 ms: finer would only spin the browser's thread.
constexpr double kPollIntervalMs = 4.0;

std::vector<uint32_t> rgba(static_cast<size_t>(kScreenWidth) * kScreenHeight);

}  // namespace

bool Open(const WindowSettings& settings, std::string&) {
  emscripten_set_window_title(settings.title.c_str());
  return true;
}

void Close() {}

int64_t NowMicros() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }

void SleepUntil(int64_t t) {
  if (t > NowMicros()) zorb_web_yield(static_cast<double>(t) / 1000.0, 0);
}

// Events reach the page only while the game yields; what they changed is read on demand.
void Pump() {}

void WaitForEvents(int64_t deadline) { zorb_web_yield(static_cast<double>(deadline) / 1000.0, 1); }

void IdlePoll() { zorb_web_yield(emscripten_get_now() + kPollIntervalMs, 1); }

bool WindowClosed() { return zorb_web_closed() != 0; }
bool WindowActive() { return zorb_web_active() != 0; }

void Present(const uint32_t* pixels) {
  // 0x00RRGGBB to the canvas's bytes R, G, B, A: one pass the compiler turns into vector code.
  const size_t count = rgba.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
  zorb_web_present(reinterpret_cast<const uint8_t*>(rgba.data()));
}

void ReadKeyboard(std::array<bool, 256>& held) {
  uint8_t flags[256];
  zorb_web_read_keys(flags);
  for (int k = 0; k < 256; ++k) held[k] = flags[k] != 0;
}

ControllerState ReadController() {
  int32_t state[4] = {0, 0, 0, 0};
  zorb_web_read_pad(state);
  ControllerState pad;
  pad.readable = state[0] != 0;
  pad.axisX = state[1];
  pad.axisY = state[2];
  pad.buttons = static_cast<uint32_t>(state[3]);
  return pad;
}

bool MouseButtonHeld() { return zorb_web_mouse_held() != 0; }

}  // namespace backend
