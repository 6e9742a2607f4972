// recording_code.h -- a recorded game in a link (#watch=CODE): the seed, the player's level if any, and
// every stream's runs of answers, packed by what a game's answers are like.
//
// Payload, version 1:
//   the seed: its length in seven even bits, then its bits
//   one even bit: whether a level follows; then the level's cells as a level's code holds them
//   the number of runs of each stream (ProcessMessage, GetJoypadInputState, CheckHitKey, CheckHitKeyAll)
//   each stream's runs: the answer by its place among the stream's last eight answers (learnt), or
//     itself after an escape; then how many calls gave it, learnt per stream, for the answer's place and
//     for whether it is 0 (nothing held)
// Runs of the same answer one after the other are one run here: a replay plays them alike.
// A code whose runs would come to more than kMostRuns is refused from its counts, before its runs are read;
// one whose runs would play for more than a day (recording.h) once they are read, before it is played.
#pragma once

#include <cstddef>
#include <string>

#include "platform/recording.h"

namespace links {

constexpr char kRecordingCodeVersion = '1';
// About 2 MB: the longest link a browser takes.
constexpr size_t kLongestRecordingCode = 2'000'000;
// Days of play with a key changing five times a second; a few megabytes of recording.
constexpr uint64_t kMostRuns = 1'000'000;
// The widest count of one run that is decoded at all; what a game can hold (recording.h: a day of play)
// is checked once the runs are read.
constexpr int kMostCountBits = 40;

// The code of a recording; false, with why, for one no code holds (a run far longer than any game).
bool RecordingCode(const kit::Recording& recording, std::string& code, std::string& why);
// The recording of a recording's code, or of a link that carries one; false, with why, when it holds none.
bool DecodeRecordingCode(const std::string& codeOrLink, kit::Recording& recording, std::string& why);

}  // namespace links
