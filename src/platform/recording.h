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
// Lines end in LF, CR LF or CR, and a UTF-8 byte-order mark before the first is passed over. The text
// after the last line end is a line cut short (the disk filled, a copy was cut): it is left out, and the
// recording plays up to there.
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

// A day of play: more than any game lasts, and the most a script may take, so that a made-up script,
// recording or recording's code cannot keep a replay going for weeks.
constexpr int64_t kMostMillisOfPlay = 24LL * 60 * 60 * 1000;
// What a recording or code may hold: a day and an hour, so that the recording of the longest script plays
// back. A stream answers at most once a millisecond (the game polls the input no faster), and the main
// loop tests Esc (stream K) once a frame.
constexpr int64_t kMostAnswersOfAStream = kMostMillisOfPlay + 60 * 60 * 1000;
constexpr int64_t kMostPassesOfTheLoop = kMostAnswersOfAStream * 60 / 1000;
// False, with why, when the runs would play for more than a day.
bool WithinADay(const Recording& recording, std::string& why);

// True when text claims to be a recording (of any version) rather than an input script.
bool IsRecording(const std::string& text);
// Reads a recording; false, with why naming the line, when it is malformed or would play for more than a
// day. A last line cut short is left out, and cutShort (if given) says so: "the recording ends at line N:
// cut short"; it is "" for a whole recording.
bool ParseRecording(const std::string& text, Recording& recording, std::string& why, std::string* cutShort = nullptr);

// A number of a recording or a script, by the one rule both are read by: decimal digits, with a '-' before
// them only where least is below 0 (no '+', no blank, no other base), from least to most. False for
// anything else.
bool ReadNumber(const std::string& word, int64_t least, int64_t most, int64_t& number);
// A seed by the same rule: 0 to 2^64 - 1.
bool ReadSeed(const std::string& word, uint64_t& seed);
// The whole text of a recording, which ParseRecording reads back as the same recording.
std::string RecordingText(const Recording& recording);

// The parts of the text that the recorder writes as the game goes: the lines before the first run, and one run.
std::string RecordingHead(uint64_t seed, const std::string& level);
std::string RunLine(int stream, const RecordingRun& run);

// A word of a recording or script quoted for a one-line message: unprintable bytes escaped, long words cut.
std::string QuotedWord(const std::string& word);

}  // namespace kit
