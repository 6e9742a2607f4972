// backend.h -- what each platform backend (linux, win32, web, headless) answers the kit's common half.
//
// A backend is a static library that defines these functions; each executable links exactly one. The
// backend calls nothing of the common half: the common half asks, the backend answers. The common half
// decides everything that is the same on every platform (the rules of keys, taps, fullscreen keys, where
// a window opens, sounds and voices, pacing); a backend reads and reports its platform's raw facts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_size.h"

namespace backend {

using kit::kScreenHeight;
using kit::kScreenWidth;

struct WindowSettings {
  std::string title;        // UTF-8
  int iconId = 0;           // resource number of the window icon; 0 for none
  int scale = 0;            // the window's starting multiple of 640 x 480; 0 for the largest that fits the monitor
  bool fullscreen = false;  // start in fullscreen
};

// The kit's life, in the order the common half takes its steps (lifecycle.cpp): Open, StartUp, then for
// every frame Present and FrameShown, with FirstFrameShown once after the first; Close at the end. Each
// step does what its name says, and the backend's work belongs to the step it is named for.
//
// Opens the window (shown as soon as it can be) and its keyboard and mouse. False, with the reason in
// why, when the window cannot be opened; nothing is left open then.
bool Open(const WindowSettings& settings, std::string& why);
// The window is open: start-up work that is not the window's, while the game loads its pictures. What
// the game's threads are to be (the scheduler's hint, before the game starts any), and whatever the first
// frame will need that can start early.
void StartUp();
// The first frame is on the screen: the devices that would have kept the player waiting for it start
// now (the sound device, the controllers). A missing one is no failure.
void FirstFrameShown();
// After every present, the first included; sent: its pixels reached the display. Work that is best done
// right after a frame, while the game waits for its next beat.
void FrameShown(bool sent);
// Closes everything the steps before opened and started. The life may begin again with Open afterwards.
// False when the window had been lost rather than closed (its display went away, or the connection to
// it): the kit then tells the program, which ends as a program cut off from its display does. A backend
// never ends the process itself.
bool Close();

// The monotonic clock, in microseconds from an arbitrary start.
int64_t NowMicros();
// Sleeps until the clock reads at least t, without handling messages.
void SleepUntil(int64_t t);
// Handles the pending window messages and input events without blocking.
void Pump();
// Handles messages, blocking until one arrives or the clock reads deadline, whichever comes first.
void WaitForEvents(int64_t deadline);
// The game is polling the input word in a loop: waits until the input may have changed (or a short while
// has passed). The common half then waits, if need be, for the millisecond clock to move on.
void IdlePoll();
// True once the window has been closed (close button, SIGINT, SIGTERM, end of a script).
bool WindowClosed();
// True while the window is the active window.
bool WindowActive();

// A run of rows of the picture: [first, end).
struct RowSpan {
  int first = 0;
  int end = 0;
  bool operator==(const RowSpan&) const = default;
};
// Shows the 640 x 480 picture (pixels 0x00RRGGBB, rows top to bottom) in the window, whatever its size
// (the rule of screen_fit.h). changed names, top to bottom, the rows that differ from the picture
// presented last (every row at the first present after Open); when it is empty the picture is the same,
// and nothing need be sent. pixels stays valid, holding this picture (or the next one, drawn early),
// until the next Present: the window shows it again, rescaled, when its size changes. True when pixels
// were sent to the display. It presents, and nothing else (what follows a frame is FrameShown's).
bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed);
// Switches between the window and fullscreen at the desktop's own resolution, on the monitor the window is on.
void SetFullscreen(bool on);
bool Fullscreen();

// Keys are the kit's key codes (KEY_INPUT_*), which a backend finds by the kit's one rule
// (common/keyboard_layout.h) from where a key sits and what the active layout types on it.
//
// Held flags by key code, as of the last Pump.
void ReadKeyboard(std::array<bool, 256>& held);
// Presses and releases by key code since the last call, in order, without the repeats of a held key:
// a press and its release between two reads of the state are seen here all the same (and the common
// half keeps such a tap held for the game's next read).
struct KeyEvent {
  int key = 0;
  bool down = false;
};
void TakeKeyEvents(std::vector<KeyEvent>& events);

// The controls of a controller read by its standard layout, as bits of ControllerState::buttons.
enum StandardButton {
  kPadA,
  kPadB,
  kPadX,
  kPadY,
  kPadBack,
  kPadGuide,
  kPadStart,
  kPadLeftStick,
  kPadRightStick,
  kPadLeftShoulder,
  kPadRightShoulder,
  kPadDpadUp,
  kPadDpadDown,
  kPadDpadLeft,
  kPadDpadRight,
};
// One attached controller.
struct ControllerState {
  bool readable = false;        // false for one that cannot be read (unplugged)
  uint64_t attachOrder = 0;     // lower for one attached earlier
  bool standardLayout = false;  // a known layout: buttons holds StandardButton bits, with the triggers
  int axisX = 0;                // the (left) stick, -32768 (left) to 32767 (right)
  int axisY = 0;                // the (left) stick, -32768 (up) to 32767 (down)
  uint32_t buttons = 0;         // raw: bit n - 1 set while button n (1 to 24) is held
  int leftTrigger = 0;          // standard layout: 0 (let go) to 32767 (pressed fully)
  int rightTrigger = 0;
};
// Every attached controller, in any order.
void ReadControllers(std::vector<ControllerState>& controllers);
// True while any mouse button is held over the window.
bool MouseButtonHeld();

// Sound: the common half reads each sound's file and chooses the voice of each play; a backend only
// decodes, plays a decoded sound on a voice, and says whether a voice is still playing. A backend may
// decode in the background (a browser decodes asynchronously).
//
// Decodes a sound file's bytes, at once or in the background. Returns the sound's number (from 0); -1
// when it cannot be decoded (why says so) or there is no audio device (why is empty: said once already).
int DecodeSound(std::vector<uint8_t> bytes, std::string& why);
// Whether the sound can play: 1 decoded, 0 still decoding, -1 it cannot be decoded (why says so, or is
// empty when the audio device turned out to be missing). With wait, the sound is wanted now: a backend
// starts its device for it, and may block until it is known where its device cannot hang.
int SoundReady(int sound, bool wait, std::string& why);
// Plays a decoded sound from its beginning on a voice, cutting off what that voice was playing. Voices
// are numbered from 0 by the common half; a backend provides as many as it is asked for.
void PlayOnVoice(int sound, int voice);
// True while the voice is playing.
bool VoicePlaying(int voice);
// Stops every voice and forgets every sound.
void ReleaseSounds();

// A glyph as a coverage mask with its top-left corner at the pen position on the line's top.
struct Glyph {
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> mask;  // width * height, non-zero where the glyph is drawn
};
// Renders one character of the default font at the pixel size; false when the font has no glyph for it
// (the common half then draws a box).
bool RenderGlyph(char32_t codepoint, int pixelSize, Glyph& out);
// The line height of the default font at the pixel size.
int LineHeight(int pixelSize);

}  // namespace backend
