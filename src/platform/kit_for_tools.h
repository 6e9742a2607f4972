// kit_for_tools.h -- what the tools (zorb-replay, the preview, the level checker) and the tests may ask of
// the kit beyond kit.h, which is all the game itself uses: the back buffer's pixels, the random seed, the
// media folder, recordings, the texts' language, the player's level, and an observer of presents and input
// answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/recording.h"
#include "platform/screen_size.h"

namespace kit {

// The back buffer: kScreenWidth * kScreenHeight pixels 0x00RRGGBB, rows top to bottom.
const uint32_t* BackBuffer();

// Makes the next DxLib_Init seed the generator with this seed instead of the millisecond clock.
void SetRandomSeed(uint64_t seed);
// The seed the generator took at DxLib_Init, while the kit is open.
uint64_t RandomSeed();

// True when the kit's last session ended with its window lost (its display went away) rather than closed:
// the game ended as if its window had been closed, and the program ends with status 1, as a program cut
// off from its display does. The program's entry asks once the game's entry has returned.
bool WindowLost();

// How the next DxLib_Init opens the window: at this multiple of 640 x 480 (0: the largest that fits the
// display), and in fullscreen or not. The game's picture stays 640 x 480 whatever the window's size.
void SetWindowScale(int scale);
void SetStartFullscreen(bool fullscreen);

// Makes the next DxLib_Init take this folder as the media folder instead of looking for one; "" to look
// for one again.
void SetMediaRoot(const std::string& folder);
// The media folder in use ("media\x" paths resolve inside it).
std::string MediaRoot();
// Maps a kit path ("media\map1.txt") to a path of this system.
std::string MapPath(const char* path);

// The largest recording or input script the programs read: a recording of hours of play is a few megabytes.
constexpr size_t kMaxReplayInputBytes = 64u << 20;

// Records, from the next DxLib_Init to DxLib_End, the seed, the player's level and every answer of the
// input calls into the file at path. False when the file cannot be created (said on stderr). The file is
// only claimed until the game starts (files.h: Output::Claim): a game that never starts leaves it as it was.
bool RecordTo(const std::string& path);
// False when the recording to a file could not be written whole (said on stderr when it failed).
bool RecordingWritten();
// Records the same into memory, where RecordedSoFar finds it (beside a file, if one is asked for too): for
// a platform that keeps no files (the page), or a tool that wants the recording's code.
void RecordToMemory();
// The text of the recording made in memory: the game so far while it runs, the whole game once it has
// ended (until the next recording starts).
std::string RecordedSoFar();
// Plays the recording: from the next DxLib_Init on, the input calls answer what they answered then, the
// generator has the recorded seed, and the recording's level (or the game's own) is played. Past its end
// the window counts as closed.
void StartReplay(const Recording& recording);
// ParseRecording of a file (read as the kit reads every file), then StartReplay; false, with why. A file
// cut short is said (messages.h) and played up to there.
bool ReplayFrom(const std::string& path, std::string& why);
// True once a replay has given its last answer (or the viewer closed the window).
bool ReplayExhausted();
// How many times faster than it was played a replay is shown (1, 2, 4, ...: the page's watch bar): its
// frames and timed waits take that much less time. What is replayed stays the same; a game being played
// keeps its pace.
void SetReplaySpeed(int speed);

// The language of the game's texts, from the next text drawn on, kept from one DxLib_Init to the next:
// Japanese, as the game was made, or English, each of the game's texts drawn in its English form
// (common/english_texts.cpp) at its place and size. The game's state and its traces are the same in both.
enum class Language { kJapanese, kEnglish };
void SetLanguage(Language language);
// The language of a code, as --lang and the page name them: "ja" or "en". False for any other.
bool LanguageOfCode(const std::string& code, Language& language);

// Plays this level (300 cells, level_cells.h) in place of the game's own from the next game start on:
// every level file the game opens ("media\mapN.txt") reads as it, and the title names it (name: the
// file's name, or where the level came from, cut to what the title shows). Cells that are no level,
// "" among them, bring back the game's own levels.
void SetPlayerLevel(const std::string& cells, const std::string& name);
// The player's level's cells, or "" while the game's own levels are played.
const std::string& PlayerLevel();

// Bytes held in memory opened as FileRead_open opens a file, for reading with FileRead_gets: the handle.
int OpenBytesToRead(const std::string& bytes);

// Sees what passes through the kit, in the order the game causes it.
class Observer {
 public:
  virtual ~Observer() = default;
  // The main loop's Esc test at the top of each pass.
  virtual void OnEscapeTest() {}
  // Every answer of GetJoypadInputState.
  virtual void OnInputWord(int word) { (void)word; }
  // After each present.
  virtual void OnPresent() {}
};
// nullptr to stop observing.
void SetObserver(Observer* observer);

}  // namespace kit
