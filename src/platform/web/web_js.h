// web_js.h -- the functions of web_library.js that the web backend calls: the page's keys, pads,
// canvas, sound and timers.
#pragma once

#include <cstdint>

extern "C" {

// How a yield may end besides its deadline.
enum ZorbWebYield {
  kZorbWebSleep = 0,   // only at the deadline: a frame's beat
  kZorbWebEvents = 1,  // also on a key, touch, pad, focus or visibility change: a timed wait
  kZorbWebPoll = 2,    // the same, the game polling the input word (a wait for a key, or for keys let go)
};
// Yields to the browser until performance.now() reads deadlineMs, or sooner as mode allows. The game's
// stack is kept across the yield (ASYNCIFY).
void zorb_web_yield(double deadlineMs, int mode);
// True while the page is visible and has the focus.
int zorb_web_active();
// True once the page is being left.
int zorb_web_closed();
// Hands over the kit's key codes by KeyboardEvent.code (web_keys.h), before any key is read: the
// positions the two functions below give.
void zorb_web_set_key_codes(const char* json);
// Fills up to capacity of the held keys (and controls held as keys), 2 integers each: where the key sits
// (the kit's key code of that place on a US keyboard, 0 for none) and the character the layout types on
// it (0 for none); returns how many.
int zorb_web_read_keys(int32_t* keys, int capacity);
// Takes up to capacity of the key presses and releases since the last call, in order, 3 integers each:
// where the key sits, the character the layout types on it, 1 for a press or 0 for a release; returns
// how many.
int zorb_web_take_key_events(int32_t* events, int capacity);
// Fills up to capacity gamepads, 8 integers each: readable, attach order, standard layout (1) or not, the
// stick's x and y, the buttons (StandardButton bits, or raw), the left and right triggers; returns how many.
int zorb_web_read_pads(int32_t* state, int capacity);
// Asks the browser for fullscreen, or to leave it; the answer comes later, and only soon after a key
// press, a click or a touch.
void zorb_web_set_fullscreen(int on);
// Fullscreen as asked for, or as the browser last said.
int zorb_web_fullscreen();
// True while a mouse button is held over the picture.
int zorb_web_mouse_held();
// Puts the runs of rows of the 640 x 480 RGBA pixels that changed on the canvas: count pairs of first
// and end rows in spans, none when the picture is the same. The frame's beat is counted either way.
// 1 when pixels were put on the canvas.
int zorb_web_present(const uint8_t* rgba, const int32_t* spans, int count);
// Hands an encoded sound to the browser to decode; its number, or -1 without Web Audio.
int zorb_web_sound_decode(const uint8_t* bytes, int length);
// 1 decoded, 0 not yet (decoding, or waiting for the first key press or touch), -1 undecodable.
int zorb_web_sound_ready(int sound);
// Plays a decoded sound on a voice, cutting off what the voice was playing.
void zorb_web_sound_play(int sound, int voice);
int zorb_web_voice_playing(int voice);
// Stops every voice and forgets every sound.
void zorb_web_sound_release();
// Tells the page that the game has ended, with its exit status.
void zorb_web_ended(int status);
}
