// headless_backend.cpp -- the backend without a window: virtual time, scripted input, no sleeping.
//
// Time moves only when the game waits: a present moves the clock to the next 1/60 s, a timed wait by
// its length, each fresh input read in a polling loop by 1 ms. A seed and a script therefore give the
// same game on every run, however fast the machine is.
#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/backend.h"
#include "platform/common/closing_signals.h"
#include "platform/headless/headless.h"

namespace headless {
namespace {

// What a script and a test set, before the window opens or while it is open, and the script's input as
// of the virtual clock.
Script script;
InputChange current;
bool failNextOpen = false;

// Everything else the backend holds, all reset when the window opens.
struct State {
  int64_t now = 0;
  bool closed = false;
  bool lost = false;
  bool active = true;
  std::array<bool, 256> keys{};
  std::vector<backend::KeyEvent> keyEvents;  // the script's presses and releases, as a keyboard sends them
  bool fullscreen = false;
  int presents = 0;
  std::vector<backend::RowSpan> lastChangedRows;
  int soundsDecoded = 0;
  std::vector<int64_t> voiceEnds;  // per voice: when its play ends on the virtual clock
  std::vector<int> voicesPlayed;
};
State state;

// The first change after now. Changes are in order of time, so a long script costs a binary search per
// pump, not a walk through everything already past.
std::vector<InputChange>::const_iterator FirstChangeAfterNow() {
  return std::upper_bound(script.changes.begin(), script.changes.end(), state.now,
                          [](int64_t t, const InputChange& change) { return t < change.atMicros; });
}

void ApplyScript() {
  if (auto next = FirstChangeAfterNow(); next != script.changes.begin()) current = *std::prev(next);
  for (const auto& [at, isActive] : script.activeChanges) {
    if (at <= state.now) state.active = isActive;
  }
  std::array<bool, 256> held{};
  for (int key : current.keys) {
    if (key > 0 && key < 256) held[key] = true;
  }
  // A window without the focus is sent no presses or releases: they go to the window that has it.
  for (int key = 1; key < 256 && state.active; ++key) {
    if (held[key] != state.keys[key]) state.keyEvents.push_back({key, held[key]});
  }
  state.keys = held;
  if ((script.closeAtMicros && *script.closeAtMicros <= state.now) || closing_signals::Take()) state.closed = true;
  if (script.loseAtMicros && *script.loseAtMicros <= state.now) state.closed = state.lost = true;
}

// The first moment after now at which the script changes something.
int64_t NextScriptEvent() {
  int64_t next = std::numeric_limits<int64_t>::max();
  if (auto change = FirstChangeAfterNow(); change != script.changes.end()) next = change->atMicros;
  for (const auto& [at, isActive] : script.activeChanges) {
    if (at > state.now) next = std::min(next, at);
  }
  if (script.closeAtMicros && *script.closeAtMicros > state.now) next = std::min(next, *script.closeAtMicros);
  if (script.loseAtMicros && *script.loseAtMicros > state.now) next = std::min(next, *script.loseAtMicros);
  return next;
}

}  // namespace

void SetScript(const Script& s) {
  script = s;
  current = InputChange{};
}

void HoldKeys(const std::vector<int>& held, uint32_t padButtons) {
  std::erase_if(script.changes, [](const InputChange& c) { return c.atMicros >= state.now; });
  InputChange change;
  change.atMicros = state.now;
  change.keys = held;
  change.padButtons = padButtons;
  script.changes.push_back(change);
  ApplyScript();
}

void CloseWindow() {
  script.closeAtMicros = state.now;
  state.closed = true;
}

void LoseWindow() {
  script.loseAtMicros = state.now;
  state.closed = state.lost = true;
}

void FailNextOpen() { failNextOpen = true; }
int64_t NowMicros() { return state.now; }
int PresentCount() { return state.presents; }
const std::vector<backend::RowSpan>& LastChangedRows() { return state.lastChangedRows; }
int SoundPlayCount() { return static_cast<int>(state.voicesPlayed.size()); }
const std::vector<int>& VoicesPlayed() { return state.voicesPlayed; }

}  // namespace headless

namespace backend {

using namespace headless;

bool Open(const WindowSettings&, std::string& why) {
  if (failNextOpen) {
    failNextOpen = false;
    why = "no display (headless backend told to fail)";
    return false;
  }
  state = State{};
  closing_signals::Start();
  ApplyScript();
  return true;
}

void StartUp() {}
void FirstFrameShown() {}
void FrameShown(bool) {}

bool Close() {
  closing_signals::Stop();
  return !state.lost;
}

int64_t NowMicros() { return state.now; }

void SleepUntil(int64_t t) { state.now = std::max(state.now, t); }

void Pump() { ApplyScript(); }

void WaitForEvents(int64_t deadline) {
  state.now = std::max(state.now, std::min(deadline, NextScriptEvent()));
  ApplyScript();
}

void IdlePoll() {
  state.now += 1000;
  ApplyScript();
}

bool WindowClosed() { return state.closed; }
bool WindowActive() { return state.active; }

bool Present(const uint32_t*, const std::vector<RowSpan>& changed) {
  ++state.presents;
  state.lastChangedRows = changed;
  return true;
}
void SetFullscreen(bool on) { state.fullscreen = on; }
bool Fullscreen() { return state.fullscreen; }

void ReadKeyboard(std::array<bool, 256>& held) { held = state.keys; }

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), state.keyEvents.begin(), state.keyEvents.end());
  state.keyEvents.clear();
}

void ReadControllers(std::vector<ControllerState>& controllers) {
  if (!script.controllerAttached) return;
  ControllerState state;
  state.readable = !script.controllerUnreadable;
  state.standardLayout = script.controllerStandard;
  if (state.readable) {
    state.axisX = current.padAxisX;
    state.axisY = current.padAxisY;
    state.buttons = current.padButtons;
    state.leftTrigger = current.padLeftTrigger;
    state.rightTrigger = current.padRightTrigger;
  }
  controllers.push_back(state);
}

bool MouseButtonHeld() { return false; }

// Any bytes make a sound here: decoding is the real backends' business. Each lasts kSoundMicros.
int DecodeSound(std::vector<uint8_t>, std::string&) { return state.soundsDecoded++; }

int SoundReady(int sound, bool, std::string&) { return sound >= 0 && sound < state.soundsDecoded ? 1 : -1; }

void PlayOnVoice(int, int voice) {
  if (voice < 0) return;
  if (voice >= static_cast<int>(state.voiceEnds.size())) state.voiceEnds.resize(voice + 1, 0);
  state.voiceEnds[voice] = state.now + kSoundMicros;
  state.voicesPlayed.push_back(voice);
}

bool VoicePlaying(int voice) {
  return voice >= 0 && voice < static_cast<int>(state.voiceEnds.size()) && state.now < state.voiceEnds[voice];
}

void ReleaseSounds() {
  state.soundsDecoded = 0;
  state.voiceEnds.clear();
}

}  // namespace backend
