// web_js.h -- the functions of web_library.js that the web backend calls: the page's keys, pads,
// canvas, sound and timers.
#pragma once

#include <cstdint>

extern "C" {

// Yields to the browser until performance.now() reads deadlineMs, or sooner when wakeOnInput is set and
// a key, touch, focus or visibility change arrives. The game's stack is kept across the yield (ASYNCIFY).
void zorb_web_yield(double deadlineMs, int wakeOnInput);
// True while the page is visible and has the focus.
int zorb_web_active();
// True once the page is being left.
int zorb_web_closed();
// Copies the held flags of the 256 key codes into held; a key pressed and let go before it was read
// still reads as held once.
void zorb_web_read_keys(uint8_t* held);
// The first gamepad: fills {readable, axisX, axisY, buttons} as four 32-bit integers.
void zorb_web_read_pad(int32_t* state);
// True while a mouse button is held over the picture.
int zorb_web_mouse_held();
// Shows 640 x 480 RGBA pixels on the canvas.
void zorb_web_present(const uint8_t* rgba);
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
