// kit_common.h -- what the files of the kit's common half ask of each other (their state: kit_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/kit_for_tools.h"

namespace kit {

// True between a successful DxLib_Init and DxLib_End.
bool Running();

// The back buffer for a tool or test that writes its pixels directly: the frame drawn so far is drawn,
// and what the buffer then holds becomes the frame's start.
uint32_t* WritableBackBuffer();
// The back buffer's pixels as they are, for the files that draw the frame's calls into it.
uint32_t* BackBufferPixels();

// False when start-up found no media folder (and said so once).
bool MediaFolderFound();
// The files the game loads from its media folder, by their names there (shell/media_files.h: the pictures,
// the sound, the levels). A folder that holds none of them is not the game's.
const std::vector<std::string>& MediaFiles();
// The game's own name of level n's file ("media\\map1.txt" for 1).
std::string GameLevelFile(int level);
// Adds to the frame, until the game has read a key (NoteInputWord with a word other than 0), the lines
// that say what the game goes without: what its media folder lacks, then what messages.h shows in the
// window (no sound); nothing when it lacks nothing.
void DrawTitleNotes();
void NoteInputWord(int word);
// Decodes one UTF-8 character at text[i], moving i past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(const unsigned char* text, size_t length, size_t& i);
// The text one character a string, as the glyphs every program holds (the built-in atlas: ASCII, kana, the
// generated mazes' names) draw it at the size: a character they lack, a control character or a byte that
// is no UTF-8 becomes one '?'. So a text of the player's shows the same on every platform, never as boxes.
std::vector<std::string> AtlasCharacters(const std::string& text, int size);
// Draws the text as lines of the kit's own along the top of the picture, from line on (0 the topmost),
// in white with a black shadow, wrapped to the picture's width; returns the line after its last.
int DrawNote(const std::string& text, int line);

// Handles the window's pending messages, and the kit's own keys and the taps among them.
void PumpMessages();
// A key pressed and let go between two reads of the keyboard counts as held from the next read until the
// game next waits (EndTaps: for the next frame, or in a timed wait or a polling loop); the window losing
// the focus forgets such taps.
void EndTaps();
void ForgetTaps();
// The fullscreen keys: acts on their presses among the events, and takes them out of the held keys.
void HandleScreenKeys(const std::vector<backend::KeyEvent>& events);
void HideScreenKeys(std::array<bool, 256>& held);

// Controller 1 among the attached controllers (the first attached that can be read), or nullptr.
const backend::ControllerState* ControllerOne(const std::vector<backend::ControllerState>& attached);
// The bits of the input word that a controller sets, and whether any of its controls is held.
int ControllerBits(const backend::ControllerState& pad);
bool ControllerHeld(const backend::ControllerState& pad);

// Blocks, handling messages, while the window is open but not active (from the first frame on).
void WaitWhileInactive();
// The steps of the kit's life that follow each present: the first frame shown, then every frame shown.
void FramePresented(bool sent);
// A draw, a present or a timed wait ends a run of back-to-back input polls.
void EndPollStreak();

// The observer set by a tool, or nullptr.
Observer* CurrentObserver();

// When the next frame is to be presented: at once for the first, then on a 1/60 s beat.
int64_t NextPresentTime(int64_t now);
// How many times faster than real time frames and timed waits go: the replay's speed while replaying, else 1.
int PaceFactor();

// Says, once each, which sounds decoded in the background turned out unplayable (at each present).
void SettleDecodedSounds();

// Notes the time of a present when asked to (ZORB_FRAME_TIMES), and whether its pixels reached the display.
void LogPresent(bool sent);

// The answers of the input calls pass through the recorder, which records or replays them.
// One stream per input call: ProcessMessage, GetJoypadInputState, CheckHitKey (whichever key it is
// asked about) and CheckHitKeyAll.
enum class RecordingStream { kProcessMessage, kInputWord, kHitKey, kHitKeyAll };
int RecorderAnswer(RecordingStream stream, int live);
bool Replaying();
void RecorderStarted();
void RecorderStopped();
// The viewer ends the replay: from now on it behaves as a closed window, wherever the recording was.
void EndReplay();

// The bytes that a path the game opens reads as instead of its file (the player's level), or nullptr.
const std::string* PlayerLevelFileFor(const char* path);

// Parts of start-up that belong to the other files of the common half.
void FindMediaRoot();
void SeedRandom();

}  // namespace kit
