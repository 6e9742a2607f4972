// recording.h -- a recorded game as the kit's recorder keeps it, and its text form: the file that
// zorb --record writes and a replay reads.
//
//   zorb-recording 1
//   seed 1734567890123          the generator's seed
//   level 11111111111111111111  15 lines: the cells of the player's own level, when the game was played
//   level 15500000001000000001  on one (without them the game's own level files were played)
//   ...
//   P 0 32                      a run: stream letter, the answer, how many calls in a row gave it
//   J 16 60
//
// Streams: P ProcessMessage, J GetJoypadInputState, K CheckHitKey, A CheckHitKeyAll. Each stream's runs
// are in order; how the streams' lines interleave does not matter, nor whether a run is written in parts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int kRecordingStreamCount = 4;

// The same answer, count times in a row.
struct RecordingRun {
  int value = 0;
  long long count = 0;
};

struct Recording {
  uint64_t seed = 0;
  std::string level;  // 300 cells (level_cells.h) when the game was played on the player's own level, else ""
  std::array<std::vector<RecordingRun>, kRecordingStreamCount> streams;
};

// True when text claims to be a recording (of any version) rather than an input script.
bool IsRecording(const std::string& text);
// Reads a recording; false, with why naming the line, when it is malformed.
bool ParseRecording(const std::string& text, Recording& recording, std::string& why);
// The whole text of a recording, which ParseRecording reads back as the same recording.
std::string RecordingText(const Recording& recording);

// The parts of the text that the recorder writes as the game goes: the lines before the first run, and one run.
std::string RecordingHead(uint64_t seed, const std::string& level);
std::string RunLine(int stream, const RecordingRun& run);

// A word of a recording or script quoted for a one-line message: unprintable bytes escaped, long words cut.
std::string QuotedWord(const std::string& word);

}  // namespace kit
