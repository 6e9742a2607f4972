// tape.cpp -- recording a game and playing it back: the seed and every answer the input calls gave.
//
// With the seed fixed, the game depends on the outside world only through what ProcessMessage,
// GetJoypadInputState, CheckHitKey and CheckHitKeyAll answer, so those answers are all a recording
// holds. Each call kind keeps its own stream, run-length coded: the game makes its calls in an order
// that depends only on earlier answers, so the streams play back in step without any timing.
//
// A recording is written as it goes: whenever an answer changes, and at least once a second, every
// stream's answers so far go to the file and are flushed (a run may be written in parts). A game that
// crashes or is killed leaves a recording that plays back up to that moment, then counts as closed.
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/common/kit_common.h"
#include "platform/files.h"

namespace kit {
namespace {

constexpr const char* kMagic = "zorb-recording 1";
constexpr char kStreamLetters[kTapeStreamCount] = {'P', 'J', 'K', 'A'};

struct Run {
  int value = 0;
  long long count = 0;
};

// About a second of main-loop passes: the most a crash can lose of an unchanging stretch of play.
constexpr int kPassesBetweenWrites = 60;

enum class Mode { kOff, kRecording, kReplaying };

Mode mode = Mode::kOff;
files::Output recordFile("zorb");
Run pending[kTapeStreamCount];
int passesSinceWrite = 0;
std::vector<Run> replayRuns[kTapeStreamCount];
size_t replayNext[kTapeStreamCount];
int lastAnswer[kTapeStreamCount];
bool exhausted = false;
uint64_t replaySeed = 0;

void WriteRun(int stream) {
  Run& run = pending[stream];
  if (run.count > 0 && recordFile.open()) {
    recordFile.Write(std::string(1, kStreamLetters[stream]) + " " + std::to_string(run.value) + " " +
                     std::to_string(run.count) + "\n");
  }
  run.count = 0;
}

// Hands every stream's answers so far to the file, so that a crash or a kill loses none of them.
void WritePending() {
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  recordFile.Flush();
  passesSinceWrite = 0;
}

int StreamOf(char letter) {
  for (int s = 0; s < kTapeStreamCount; ++s) {
    if (kStreamLetters[s] == letter) return s;
  }
  return -1;
}

}  // namespace

bool RecordTo(const std::string& path) {
  if (!recordFile.Open(path)) return false;
  mode = Mode::kRecording;
  return true;
}

bool ParseRecording(const std::string& text, uint64_t& seed, std::string& why) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool sawMagic = false, sawSeed = false;
  for (auto& runs : replayRuns) runs.clear();
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    auto fail = [&](const std::string& what) {
      why = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (!sawMagic) {
      if (line != kMagic) return fail("not a zorb recording (expected \"" + std::string(kMagic) + "\")");
      sawMagic = true;
      continue;
    }
    std::string word;
    fields >> word;
    if (word == "seed") {
      if (!(fields >> seed) || !(fields >> std::ws).eof()) return fail("expected: seed NUMBER");
      sawSeed = true;
      continue;
    }
    int stream = word.size() == 1 ? StreamOf(word[0]) : -1;
    Run run;
    if (stream < 0) return fail("unknown entry " + QuotedWord(word));
    if (!(fields >> run.value >> run.count) || run.count <= 0 || !(fields >> std::ws).eof()) {
      return fail("expected: " + word + " VALUE COUNT");
    }
    replayRuns[stream].push_back(run);
  }
  if (!sawMagic) {
    why = "empty file, not a zorb recording";
    return false;
  }
  if (!sawSeed) {
    why = "the recording has no seed line";
    return false;
  }
  return true;
}

std::string QuotedWord(const std::string& word) {
  constexpr size_t kLongest = 40;
  std::string shown = "\"";
  for (size_t i = 0; i < word.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown + (word.size() > kLongest ? "...\"" : "\"");
}

bool IsRecording(const std::string& text) { return text.rfind("zorb-recording", 0) == 0; }

bool ReplayFrom(const std::string& path, std::string& why) {
  std::string text;
  uint64_t seed = 0;
  if (!files::ReadWhole(path, kMaxReplayInputBytes, text, why) || !ParseRecording(text, seed, why)) {
    why = path + ": " + why;
    return false;
  }
  StartReplay(seed);
  return true;
}

void StartReplay(uint64_t seed) {
  mode = Mode::kReplaying;
  replaySeed = seed;
  SetRandomSeed(seed);
  exhausted = false;
  for (int s = 0; s < kTapeStreamCount; ++s) {
    replayNext[s] = 0;
    lastAnswer[s] = 0;
  }
}

bool Replaying() { return mode == Mode::kReplaying; }
bool ReplayExhausted() { return exhausted; }

void TapeStarted() {
  if (mode != Mode::kRecording) return;
  for (Run& run : pending) run = Run{};
  passesSinceWrite = 0;
  recordFile.Write(std::string(kMagic) + "\nseed " + std::to_string(RandomSeed()) + "\n");
  recordFile.Flush();
}

void TapeStopped() {
  if (mode == Mode::kReplaying) mode = Mode::kOff;
  if (mode != Mode::kRecording) return;
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  recordFile.Close();
  mode = Mode::kOff;
}

int TapeAnswer(TapeStream stream, int live) {
  const int s = static_cast<int>(stream);
  if (mode == Mode::kRecording) {
    Run& run = pending[s];
    if (run.count > 0 && run.value != live) WritePending();
    run.value = live;
    ++run.count;
    if (stream == TapeStream::kProcessMessage && ++passesSinceWrite >= kPassesBetweenWrites) WritePending();
    return live;
  }
  if (mode != Mode::kReplaying) return live;
  // A window closed by the viewer ends the replay wherever it is.
  if (stream == TapeStream::kProcessMessage && live != 0) exhausted = true;
  std::vector<Run>& runs = replayRuns[s];
  while (!exhausted && replayNext[s] < runs.size() && runs[replayNext[s]].count == 0) ++replayNext[s];
  if (exhausted || replayNext[s] >= runs.size()) {
    // Past its end, the recording behaves as a closed window: the last input stays held.
    exhausted = true;
    return stream == TapeStream::kProcessMessage ? -1 : lastAnswer[s];
  }
  --runs[replayNext[s]].count;
  lastAnswer[s] = runs[replayNext[s]].value;
  return lastAnswer[s];
}

}  // namespace kit
