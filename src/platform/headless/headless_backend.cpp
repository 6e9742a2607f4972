// headless_backend.cpp -- the backend without a window: virtual time, scripted input, no sleeping.
//
// Time moves only when the game waits: a present moves the clock to the next 1/60 s, a timed wait by
// its length, each fresh input read in a polling loop by 1 ms. A seed and a script therefore give the
// same game on every run, however fast the machine is.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <iterator>
#include <limits>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace headless {
namespace {

Script script;
int64_t now = 0;
bool closed = false;
bool active = true;
bool failNextOpen = false;
std::array<bool, 256> keys{};
std::vector<backend::KeyEvent> keyEvents;  // the script's presses and releases, as a keyboard sends them
bool fullscreen = false;
InputChange current;
int presents = 0;
std::vector<backend::RowSpan> lastChangedRows;
int soundsDecoded = 0;
std::vector<int64_t> voiceEnds;  // per voice: when its play ends on the virtual clock
std::vector<int> voicesPlayed;
std::atomic<bool> signalled{false};

void OnSignal(int) { signalled = true; }

// The first change after now. Changes are in order of time, so a long script costs a binary search per
// pump, not a walk through everything already past.
std::vector<InputChange>::const_iterator FirstChangeAfterNow() {
  return std::upper_bound(script.changes.begin(), script.changes.end(), now,
                          [](int64_t t, const InputChange& change) { return t < change.atMicros; });
}

void ApplyScript() {
  if (auto next = FirstChangeAfterNow(); next != script.changes.begin()) current = *std::prev(next);
  for (const auto& [at, isActive] : script.activeChanges) {
    if (at <= now) active = isActive;
  }
  std::array<bool, 256> held{};
  for (int key : current.keys) {
    if (key > 0 && key < 256) held[key] = true;
  }
  // A window without the focus is sent no presses or releases: they go to the window that has it.
  for (int key = 1; key < 256 && active; ++key) {
    if (held[key] != keys[key]) keyEvents.push_back({key, held[key]});
  }
  keys = held;
  if ((script.closeAtMicros && *script.closeAtMicros <= now) || signalled) closed = true;
}

// The first moment after now at which the script changes something.
int64_t NextScriptEvent() {
  int64_t next = std::numeric_limits<int64_t>::max();
  if (auto change = FirstChangeAfterNow(); change != script.changes.end()) next = change->atMicros;
  for (const auto& [at, isActive] : script.activeChanges) {
    if (at > now) next = std::min(next, at);
  }
  if (script.closeAtMicros && *script.closeAtMicros > now) next = std::min(next, *script.closeAtMicros);
  return next;
}

}  // namespace

void SetScript(const Script& s) {
  script = s;
  current = InputChange{};
}

void HoldKeys(const std::vector<int>& held, uint32_t padButtons) {
  std::erase_if(script.changes, [](const InputChange& c) { return c.atMicros >= now; });
  InputChange change;
  change.atMicros = now;
  change.keys = held;
  change.padButtons = padButtons;
  script.changes.push_back(change);
  ApplyScript();
}

void CloseWindow() {
  script.closeAtMicros = now;
  closed = true;
}

void FailNextOpen() { failNextOpen = true; }
int64_t NowMicros() { return now; }
int PresentCount() { return presents; }
const std::vector<backend::RowSpan>& LastChangedRows() { return lastChangedRows; }
int SoundPlayCount() { return static_cast<int>(voicesPlayed.size()); }
const std::vector<int>& VoicesPlayed() { return voicesPlayed; }

}  // namespace headless

namespace backend {

using namespace headless;

bool Open(const WindowSettings&, std::string& why) {
  if (failNextOpen) {
    failNextOpen = false;
    why = "no display (headless backend told to fail)";
    return false;
  }
  now = 0;
  closed = false;
  active = true;
  keys.fill(false);
  keyEvents.clear();
  fullscreen = false;
  presents = 0;
  lastChangedRows.clear();
  soundsDecoded = 0;
  voiceEnds.clear();
  voicesPlayed.clear();
  signalled = false;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ApplyScript();
  return true;
}

void Close() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

int64_t NowMicros() { return now; }

void SleepUntil(int64_t t) { now = std::max(now, t); }

void Pump() { ApplyScript(); }

void WaitForEvents(int64_t deadline) {
  now = std::max(now, std::min(deadline, NextScriptEvent()));
  ApplyScript();
}

void IdlePoll() {
  now += 1000;
  ApplyScript();
}

bool WindowClosed() { return closed; }
bool WindowActive() { return active; }

bool Present(const uint32_t*, const std::vector<RowSpan>& changed) {
  ++presents;
  lastChangedRows = changed;
  return true;
}
void SetFullscreen(bool on) { fullscreen = on; }
bool Fullscreen() { return fullscreen; }

void ReadKeyboard(std::array<bool, 256>& held) { held = keys; }

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), keyEvents.begin(), keyEvents.end());
  keyEvents.clear();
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
int DecodeSound(std::vector<uint8_t>, std::string&) { return soundsDecoded++; }

int SoundReady(int sound, bool, std::string&) { return sound >= 0 && sound < soundsDecoded ? 1 : -1; }

void PlayOnVoice(int, int voice) {
  if (voice < 0) return;
  if (voice >= static_cast<int>(voiceEnds.size())) voiceEnds.resize(voice + 1, 0);
  voiceEnds[voice] = now + kSoundMicros;
  voicesPlayed.push_back(voice);
}

bool VoicePlaying(int voice) {
  return voice >= 0 && voice < static_cast<int>(voiceEnds.size()) && now < voiceEnds[voice];
}

void ReleaseSounds() {
  soundsDecoded = 0;
  voiceEnds.clear();
}

}  // namespace backend
