// messages.h -- the one voice of every program: each message one line, "PROGRAM: TEXT", on stderr.
//
// The game, the kit's common half, the backends, the program entries and the tools all say what they have
// to say here, so that the rules hold everywhere alike:
// - the program's name is set once, by the program's entry (zorb, zorb-replay, zorb-level, ...);
// - a message is one line: line breaks inside it (a library's error text often ends in one) are joined;
// - a kind of message that is said once is said the first time it comes in a session of the kit, and
//   not again: a player needs to hear once that there is no sound, not at every try.
// A player who started the game from a desktop's menu or from Explorer reads no stderr: what the game goes
// on without (no sound, as missing media) is shown on the title as well (WindowNotes), and on Windows what
// ends the program is shown in a message box (win32/message_boxes.h). On the page, stderr is the browser's
// console. Safe to call from any thread (the sound threads say things too).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace messages {

// What a message is about. kEach is said every time it comes; every other kind is said once in a session
// of the kit (from one DxLib_Init to the next), and once for each subject where the caller names one.
enum class Kind {
  kEach,
  kNoSound,       // the audio device is missing, stopped or failed: the game plays on without sound
  kMissingGlyph,  // a character the font has no glyph for: it and every other one is drawn as a box
  kGlyphSize,     // a font size the glyphs do not come in (subject: the size)
  kSoundFormat,   // a sound's format the audio device refuses (subject: the format)
  kDisplayLost,   // the connection to the display is gone: the game ends
  kXError,        // a request the X server refused (subject: the error, the request and its minor code)
  kLevelNote,     // the player's level is played otherwise than it looks, or a new maze's name (subject: the note)
};

// Names the program at the start of every line from now on; "zorb" until an entry names another.
void SetProgram(const std::string& name);
// The program's name as the lines give it.
std::string Program();

// Says text, "PROGRAM: TEXT" on one line.
void Say(const std::string& text);
// Says a message of a kind, unless the kind is said once and has been said (for this subject) already.
void Say(Kind kind, const std::string& text, const std::string& subject = {});
// printf's formatting, for the callers that build their text that way; the same with the arguments in a
// va_list, for a function of printf's kind of its own.
#if defined(__GNUC__)
#define MESSAGES_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define MESSAGES_PRINTF_FORMAT
#endif
std::string Formatted(const char* format, ...) MESSAGES_PRINTF_FORMAT;
std::string FormattedList(const char* format, va_list arguments);

// A session of the kit begins (DxLib_Init): the kinds said once may be said again.
void ForgetSaidOnce();

// True for the kinds a player also sees in the window: what the game plays on without (kNoSound), and
// what it plays otherwise than asked (kLevelNote).
bool ShownInWindow(Kind kind);
// The texts of those kinds said since the last session of the kit ended (so also those said before this
// one began: a level's notes), in the order said, without the program's name: the kit draws them along
// the top of the title.
std::vector<std::string> WindowNotes();
// A session of the kit has ended (DxLib_End): its notes have been shown.
void ForgetWindowNotes();

// From now on each line, without its line end, goes to hook instead of stderr: the seam for tests, and the
// way of a program's entry that has no stderr to write to. An empty hook gives the lines back to stderr.
void SetHook(std::function<void(const std::string& line)> hook);

}  // namespace messages
