// input.cpp -- the input word, CheckHitKey, CheckHitKeyAll and WaitKey, built from the keyboard state
// and controller 1 that the backend reports; and the message pump, which hands the key events to the
// fullscreen keys and the taps.
//
// The devices are read afresh at most once per millisecond; in between, every answer comes from the
// stored state. A loop that polls the input word back to back sleeps until the input may have changed
// instead of spinning a core.
//
// A key pressed and let go between two reads (a tap of an on-screen keyboard or a remote desktop, a
// quick finger) counts as held from the next read until the game next waits (for its next frame, or for
// the input to change): the game sees every press, whatever its frame rate and however short the press.
#include <array>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"

namespace kit {
namespace {

struct KeyBit {
  int key;
  int bit;
};

// The keys behind the bits of the input word. The keypad keys count whatever Num Lock says.
constexpr KeyBit kKeyBits[] = {
    {KEY_INPUT_DOWN, PAD_INPUT_DOWN},    {KEY_INPUT_NUMPAD2, PAD_INPUT_DOWN}, {KEY_INPUT_LEFT, PAD_INPUT_LEFT},
    {KEY_INPUT_NUMPAD4, PAD_INPUT_LEFT}, {KEY_INPUT_RIGHT, PAD_INPUT_RIGHT},  {KEY_INPUT_NUMPAD6, PAD_INPUT_RIGHT},
    {KEY_INPUT_UP, PAD_INPUT_UP},        {KEY_INPUT_NUMPAD8, PAD_INPUT_UP},   {KEY_INPUT_Z, PAD_INPUT_1},
    {KEY_INPUT_X, PAD_INPUT_2},          {KEY_INPUT_C, PAD_INPUT_3},          {KEY_INPUT_A, PAD_INPUT_4},
    {KEY_INPUT_S, PAD_INPUT_5},          {KEY_INPUT_D, PAD_INPUT_6},          {KEY_INPUT_Q, PAD_INPUT_7},
    {KEY_INPUT_W, PAD_INPUT_8},          {KEY_INPUT_ESCAPE, PAD_INPUT_9},     {KEY_INPUT_SPACE, PAD_INPUT_10},
};

// Lock keys are states more than presses; they neither end nor prolong WaitKey.
bool IgnoredByHitKeyAll(int key) {
  return key == KEY_INPUT_CAPSLOCK || key == KEY_INPUT_KANA || key == KEY_INPUT_KANJI;
}

// A key pressed since the last read and let go again is held from this read on.
void KeepTaps(std::array<bool, 256>& held) {
  std::array<bool, 256>& tapsHeld = state.input.tapsHeld;
  std::array<bool, 256>& pressedSinceRead = state.input.pressedSinceRead;
  for (int key = 1; key < 256; ++key) {
    tapsHeld[key] = tapsHeld[key] || (pressedSinceRead[key] && !held[key]);
    held[key] = held[key] || tapsHeld[key];
  }
  pressedSinceRead.fill(false);
}

void ReadControllerState() {
  State::Input& input = state.input;
  input.controllers.clear();
  backend::ReadControllers(input.controllers);
  const backend::ControllerState* pad = ControllerOne(input.controllers);
  input.controllerBits = pad ? ControllerBits(*pad) : 0;
  input.controllerActive = pad && ControllerHeld(*pad);
}

int64_t NowMillis() { return backend::NowMicros() / 1000; }

// Brings the stored state up to date, reading the devices if the millisecond clock has moved on.
void Sample() {
  State::Input& input = state.input;
  WaitWhileInactive();
  if (input.pollStreak && NowMillis() == input.lastReadMillis) {
    EndTaps();  // the game waits for the input to change
    // A replay's input comes from the recording: waiting for the devices would only slow it down.
    if (!Replaying()) backend::IdlePoll();
    // Whatever woke the backend, the devices are read afresh only once the millisecond has moved on.
    if (NowMillis() == input.lastReadMillis) backend::SleepUntil((input.lastReadMillis + 1) * 1000);
  }
  input.pollStreak = true;
  const int64_t now = NowMillis();
  if (now == input.lastReadMillis) return;
  input.lastReadMillis = now;
  PumpMessages();
  // Once the window is closed the last state stays: callers end their waits on ProcessMessage.
  if (backend::WindowClosed()) return;
  backend::ReadKeyboard(input.keys);
  KeepTaps(input.keys);
  HideScreenKeys(input.keys);
  ReadControllerState();
  input.mouseHeld = backend::MouseButtonHeld();
}

int KeyboardWord() {
  int word = 0;
  for (const KeyBit& kb : kKeyBits) {
    if (state.input.keys[kb.key]) word |= kb.bit;
  }
  return word;
}

}  // namespace

void EndPollStreak() { state.input.pollStreak = false; }

void PumpMessages() {
  State::Input& input = state.input;
  backend::Pump();
  input.keyEvents.clear();
  backend::TakeKeyEvents(input.keyEvents);
  for (const backend::KeyEvent& event : input.keyEvents) {
    if (event.down && event.key > 0 && event.key < 256) input.pressedSinceRead[event.key] = true;
    // A replay's keys are the recorded player's: the viewer's Esc ends it, as the close button does.
    if (event.down && event.key == KEY_INPUT_ESCAPE && Replaying()) EndReplay();
  }
  HandleScreenKeys(input.keyEvents);
}

void EndTaps() {
  bool any = false;
  for (bool& held : state.input.tapsHeld) any = std::exchange(held, false) || any;
  if (any) state.input.lastReadMillis = -1;  // the next read is a fresh one, without them
}

void ForgetTaps() {
  state.input.pressedSinceRead.fill(false);
  EndTaps();
}

int HitKeyAll(int checkType);

}  // namespace kit

int GetJoypadInputState(int inputType) {
  kit::Sample();
  int word = 0;
  if (inputType & 0x1000) word |= kit::KeyboardWord();
  if ((inputType & 0xFFF) == 1) word |= kit::state.input.controllerBits;
  word = kit::RecorderAnswer(kit::RecordingStream::kInputWord, word);
  kit::NoteInputWord(word);
  if (kit::Observer* observer = kit::CurrentObserver()) observer->OnInputWord(word);
  return word;
}

int CheckHitKey(int keyCode) {
  if (keyCode == KEY_INPUT_ESCAPE) {
    if (kit::Observer* observer = kit::CurrentObserver()) observer->OnEscapeTest();
  }
  kit::Sample();
  return kit::RecorderAnswer(kit::RecordingStream::kHitKey,
                             keyCode >= 0 && keyCode < 256 && kit::state.input.keys[keyCode] ? 1 : 0);
}

int CheckHitKeyAll(int checkType) {
  kit::Sample();
  return kit::RecorderAnswer(kit::RecordingStream::kHitKeyAll, kit::HitKeyAll(checkType));
}

namespace kit {

int HitKeyAll(int checkType) {
  const State::Input& input = state.input;
  if (checkType & DX_CHECKINPUT_KEY) {
    for (int key = 1; key < 256; ++key) {
      if (input.keys[key] && !IgnoredByHitKeyAll(key)) return key;
    }
  }
  if ((checkType & DX_CHECKINPUT_PAD) && input.controllerActive) return -1;
  if ((checkType & DX_CHECKINPUT_MOUSE) && input.mouseHeld) return -1;
  return 0;
}

}  // namespace kit

int WaitKey() {
  while (ProcessMessage() == 0) {
    if (CheckHitKeyAll(DX_CHECKINPUT_ALL) == 0) {
      while (ProcessMessage() == 0) {
        int hit = CheckHitKeyAll(DX_CHECKINPUT_ALL);
        if (hit != 0) return hit;
      }
      return 0;
    }
  }
  return 0;
}
