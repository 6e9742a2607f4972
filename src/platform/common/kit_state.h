// kit_state.h -- everything the kit's common half holds, in one struct: what the resets keep, and the
// session that DxLib_Init and DxLib_End start afresh.
//
// Read this to learn what the common half knows. Each part is named for its area and used by the file of
// that name (input by input.cpp, recorder by recorder.cpp, ...); constant tables are not state and stay in their
// files. The one reset (ResetState) sets every part of the session back to its start, at DxLib_Init and
// at DxLib_End, and keeps the rest: what the game and the tools ask for before DxLib_Init (the settings,
// the player's level, the recording or replay wanted), what the program reads after DxLib_End (the
// recording made), and the frame log, which lasts as long as the process.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/common/frame.h"
#include "platform/files.h"
#include "platform/kit_for_tools.h"

namespace kit {

// ---- Kept by the resets -------------------------------------------------------------------------

struct Kept {
  // What the game and the tools ask for before DxLib_Init (SetWindowIconID, SetMainWindowText,
  // SetWindowScale, SetStartFullscreen, SetRandomSeed, SetMediaRoot, SetObserver, SetLanguage) and while
  // it runs (SetReplaySpeed, SetLanguage).
  struct Settings {
    backend::WindowSettings window;
    std::optional<uint64_t> seed;            // else the clock's
    std::optional<std::string> mediaFolder;  // else looked for
    Observer* observer = nullptr;
    int replaySpeed = 1;
    Language language = Language::kJapanese;  // of the game's texts (language.cpp)
  } settings;

  // The level the player gave to play in place of the game's own (player_level.cpp); none while cells
  // is empty.
  struct PlayerLevel {
    std::string cells;      // 300 cells
    std::string fileBytes;  // the level file each of the game's own opens as
    std::string shownName;  // as the title shows it
  } playerLevel;

  // Recording a game or replaying a recording (recorder.cpp): asked for before DxLib_Init, started and stopped by
  // DxLib_Init and DxLib_End (RecorderStarted, RecorderStopped), and the recording made in memory read after.
  struct Recorder {
    enum class Mode { kOff, kRecording, kReplaying };
    Mode mode = Mode::kOff;
    files::Output file;  // the recording's file, while one is written
    bool toMemory = false;
    std::string recorded;  // the recording made in memory, so far
    RecordingRun pending[kRecordingStreamCount];
    int passesSinceWrite = 0;
    std::vector<RecordingRun> replayRuns[kRecordingStreamCount];
    size_t replayNext[kRecordingStreamCount] = {};
    int lastAnswer[kRecordingStreamCount] = {};
    bool exhausted = false;
  } recorder;

  // The time of every present when ZORB_FRAME_TIMES names a file (frame_log.cpp): the file opens at the
  // first present and stays open until the process ends, so that a second game adds to it.
  struct FrameLog {
    bool looked = false;
    files::Output file;
  } frameLog;
};

// ---- The session: from DxLib_Init to DxLib_End ----------------------------------------------------

// A picture loaded with LoadGraph (pictures.cpp).
struct Picture {
  // The decoder's own buffer, taken over as it is: a picture is converted in place, never copied.
  struct FreeDecoded {
    void operator()(uint32_t* pixels) const;
  };
  // A run of pixels in one row that are drawn even with the colour key on.
  struct Span {
    int start;
    int length;
  };
  std::string path;
  int width = 0;
  int height = 0;
  uint32_t key = 0;                                 // the transparent colour when the picture was loaded
  std::unique_ptr<uint32_t[], FreeDecoded> pixels;  // 0x00RRGGBB, once decoded at the first draw
  std::vector<Span> spans;                          // opaque runs, row after row
  std::vector<uint32_t> rowFirstSpan;               // height + 1 entries into spans
};

// A sound loaded with LoadSoundMem (sound.cpp).
struct Sound {
  std::string path;
  int decoded = -1;  // the backend's number
  bool ready = false;
  bool failed = false;
  int firstVoice = 0;
  std::vector<uint64_t> startedAt;  // per voice: the number of the play it started last, 0 for none
};

// A file open for FileRead_gets (file_read.cpp), closed by its deleter.
class LineReader;
struct CloseLineReader {
  void operator()(LineReader* reader) const;
};

struct Session {
  // The kit's life (lifecycle.cpp).
  struct Life {
    bool running = false;  // between a successful DxLib_Init and DxLib_End
    bool firstFrameShown = false;
    bool windowLost = false;  // the last session's window was lost (its display went away), not closed
  } life;

  // The media folder the game's "media\x" paths map into (media_path.cpp).
  struct Media {
    std::string root = "media";
    bool found = true;     // false when start-up found none (and said so)
    std::string note;      // what the folder lacks, shown until the game reads a key
    bool keyRead = false;  // the game has read an input word other than 0
  } media;

  // GetRand's generator (chance.cpp).
  struct Chance {
    uint64_t state = 0;
    uint64_t seed = 0;  // the seed it took
  } chance;

  // The keyboard, controller 1 and the mouse as last read, and the taps (input.cpp).
  struct Input {
    std::array<bool, 256> keys{};
    int controllerBits = 0;
    bool controllerActive = false;
    bool mouseHeld = false;
    int64_t lastReadMillis = -1;
    bool pollStreak = false;  // the game polls the input back to back, drawing nothing in between
    std::vector<backend::ControllerState> controllers;
    std::vector<backend::KeyEvent> keyEvents;
    std::array<bool, 256> pressedSinceRead{};  // by the key events since the last read
    std::array<bool, 256> tapsHeld{};          // taps read, held until the game next waits
  } input;

  // F11 and Alt+Enter (screen_keys.cpp).
  struct ScreenKeys {
    std::array<bool, 256> altHeld{};     // by the key events: the left and right Alt
    std::array<bool, 256> enterTaken{};  // an Enter pressed with Alt, until it is let go
    bool altTaken = false;               // Alt has been part of Alt+Enter since it went down
  } screenKeys;

  // The beat of the presents (frame_clock.cpp).
  struct Clock {
    std::optional<int64_t> epoch;  // the first present at the pace in use
    int epochSpeed = 1;
  } clock;

  // The frame's draw calls against those the back buffer shows (frame.cpp).
  struct Frame {
    FrameCalls wanted = FrameCalls::Cleared();  // what the buffer is to show
    FrameCalls drawn = FrameCalls::Cleared();   // what it shows
    bool drawnStartsWanted = true;              // wanted is drawn with calls added after it
    // Rows changed since the last take; at first all of them, for the first present.
    std::array<bool, kScreenHeight> changed = [] {
      std::array<bool, kScreenHeight> all{};
      all.fill(true);
      return all;
    }();
    std::vector<backend::RowSpan> rowsToSend;  // ScreenFlip's, kept from frame to frame
  } frame;

  // The pictures (pictures.cpp).
  struct Pictures {
    uint32_t transColor = 0x000000;
    std::vector<Picture> loaded;  // by handle - 1
  } pictures;

  // The font size and the glyphs rendered so far (text.cpp).
  struct Text {
    int fontSize = 16;
    std::unordered_map<uint64_t, backend::Glyph> glyphs;  // by size << 32 | code point
  } text;

  // The sounds loaded and their voices (sound.cpp).
  struct Sounds {
    std::vector<Sound> loaded;  // by handle
    int voicesInUse = 0;
    uint64_t plays = 0;
  } sounds;

  // The files open for reading (file_read.cpp).
  struct Files {
    std::map<int, std::unique_ptr<LineReader, CloseLineReader>> open;
    int nextHandle = 1;
  } files;
};

struct State : Kept, Session {
  // The back buffer, 0x00RRGGBB, rows top to bottom (pictures.cpp): of the session too, but at a fixed
  // place for the whole run, so that the reset clears it where it is rather than building another.
  std::array<uint32_t, kScreenWidth * kScreenHeight> backBuffer{};
};

extern State state;

// Sets every part of the session, the back buffer included, back to its start; the kept parts stay as
// they are.
void ResetState();

}  // namespace kit
