// web_backend.cpp -- the backend in a browser page: the canvas, fullscreen, the page's keys, pads and
// focus, and waits that hand the thread back to the browser.
//
// The game's loop never returns to the browser, so every wait yields (ASYNCIFY keeps the stack), and
// the browser delivers input only then. Frames are paced by the clock, not by animation frames: the
// game keeps 60 frames a second on a 60, 120 or 144 Hz display alike. Where the picture lies on the page,
// and how large, is the page's: it lays the picture out even while the game waits.
#include <emscripten.h>

#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/common/keyboard_layout.h"
#include "platform/web/web_js.h"
#include "platform/web/web_keys.h"

namespace backend {
namespace {

// A game polling the input word is woken by the input itself (the page watches the pads for it): the
// timeout is only a backstop, as on the desktop.
constexpr double kPollBackstopMs = 100.0;

constexpr int kPadValues = 8;
constexpr int kMaxPads = 8;
// Keys and on-screen controls held at once: more than any hand holds.
constexpr int kMaxHeld = 64;

// The picture in the canvas's byte order; a static array, zero without a constructor to clear it while
// the page waits for its first frame.
uint32_t rgba[kScreenWidth * kScreenHeight];
std::vector<int32_t> spans;

}  // namespace

// A page has no window of its own to size (the room the page gives decides), and enters fullscreen only
// when the player asks: a starting scale or fullscreen has no meaning here.
bool Open(const WindowSettings& settings, std::string&) {
  emscripten_set_window_title(settings.title.c_str());
  zorb_web_set_key_codes(web::KeyCodesJson().c_str());
  return true;
}

// The page has started everything already: the audio opens with the first key press or touch (a
// browser's rule), the pads come with the Gamepad API.
void StartUp() {}
void FirstFrameShown() {}
void FrameShown(bool) {}

bool Close() { return true; }

int64_t NowMicros() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }

void SleepUntil(int64_t t) {
  if (t > NowMicros()) zorb_web_yield(static_cast<double>(t) / 1000.0, kZorbWebSleep);
}

// Events reach the page only while the game yields; what they changed is read on demand.
void Pump() {}

void WaitForEvents(int64_t deadline) { zorb_web_yield(static_cast<double>(deadline) / 1000.0, kZorbWebEvents); }

void IdlePoll() { zorb_web_yield(emscripten_get_now() + kPollBackstopMs, kZorbWebPoll); }

bool WindowClosed() { return zorb_web_closed() != 0; }
bool WindowActive() { return zorb_web_active() != 0; }

bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed) {
  // Only the changed rows are converted and put on the canvas, which keeps the rest of the last picture.
  // 0x00RRGGBB to the canvas's bytes R, G, B, A: one pass the compiler turns into vector code.
  for (const RowSpan& rows : changed) {
    const size_t end = static_cast<size_t>(rows.end) * kScreenWidth;
    for (size_t i = static_cast<size_t>(rows.first) * kScreenWidth; i < end; ++i) {
      const uint32_t p = pixels[i];
      rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  spans.clear();
  for (const RowSpan& rows : changed) spans.insert(spans.end(), {rows.first, rows.end});
  return zorb_web_present(reinterpret_cast<const uint8_t*>(rgba), spans.data(), static_cast<int>(changed.size())) != 0;
}

void SetFullscreen(bool on) { zorb_web_set_fullscreen(on ? 1 : 0); }
bool Fullscreen() { return zorb_web_fullscreen() != 0; }

void ReadKeyboard(std::array<bool, 256>& held) {
  held.fill(false);
  int32_t keys[2 * kMaxHeld];
  const int count = zorb_web_read_keys(keys, kMaxHeld);
  for (int i = 0; i < count; ++i) {
    const int key = keyboard_layout::KitKey(keys[2 * i], static_cast<char32_t>(keys[2 * i + 1]));
    if (key > 0 && key < 256) held[key] = true;
  }
}

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  constexpr int kBatch = 64;
  int32_t taken[3 * kBatch];
  int count = 0;
  do {
    count = zorb_web_take_key_events(taken, kBatch);
    for (int i = 0; i < count; ++i) {
      const int key = keyboard_layout::KitKey(taken[3 * i], static_cast<char32_t>(taken[3 * i + 1]));
      if (key > 0 && key < 256) events.push_back({key, taken[3 * i + 2] != 0});
    }
  } while (count == kBatch);
}

void ReadControllers(std::vector<ControllerState>& controllers) {
  int32_t state[kMaxPads * kPadValues];
  const int count = zorb_web_read_pads(state, kMaxPads);
  for (int i = 0; i < count; ++i) {
    const int32_t* values = state + i * kPadValues;
    ControllerState pad;
    pad.readable = values[0] != 0;
    pad.attachOrder = static_cast<uint64_t>(values[1]);
    pad.standardLayout = values[2] != 0;
    pad.axisX = values[3];
    pad.axisY = values[4];
    pad.buttons = static_cast<uint32_t>(values[5]);
    pad.leftTrigger = values[6];
    pad.rightTrigger = values[7];
    controllers.push_back(pad);
  }
}

bool MouseButtonHeld() { return zorb_web_mouse_held() != 0; }

}  // namespace backend
