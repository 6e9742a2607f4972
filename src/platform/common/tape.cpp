// tape.cpp -- recording a game and playing it back: the seed, the player's level and every answer the
// input calls gave.
//
// With the seed and the level fixed, the game depends on the outside world only through what
// ProcessMessage, GetJoypadInputState, CheckHitKey and CheckHitKeyAll answer, so those answers are all a
// recording holds besides. Each call kind keeps its own stream, run-length coded: the game makes its
// calls in an order that depends only on earlier answers, so the streams play back in step without any
// timing. The text form is recording.cpp's.
//
// A recording to a file is written as it goes: whenever an answer changes, and at least once a second,
// every stream's answers so far go to the file and are flushed (a run may be written in parts). A game
// that crashes or is killed leaves a recording that plays back up to that moment, then counts as closed.
#include <vector>

#include "platform/common/kit_common.h"
#include "platform/files.h"

namespace kit {
namespace {

// About a second of main-loop passes: the most a crash can lose of an unchanging stretch of play.
constexpr int kPassesBetweenWrites = 60;

enum class Mode { kOff, kRecording, kReplaying };

Mode mode = Mode::kOff;
files::Output recordFile;
bool recordToMemory = false;
std::string recordedText;
TapeRun pending[kTapeStreamCount];
int passesSinceWrite = 0;
std::vector<TapeRun> replayRuns[kTapeStreamCount];
size_t replayNext[kTapeStreamCount];
int lastAnswer[kTapeStreamCount];
bool exhausted = false;

void Write(const std::string& text) {
  if (recordFile.open()) recordFile.Write(text);
  if (recordToMemory) recordedText += text;
}

void WriteRun(int stream) {
  TapeRun& run = pending[stream];
  if (run.count > 0) Write(RunLine(stream, run));
  run.count = 0;
}

// Hands every stream's answers so far to the file, so that a crash or a kill loses none of them.
void WritePending() {
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  if (recordFile.open()) recordFile.Flush();
  passesSinceWrite = 0;
}

}  // namespace

bool RecordTo(const std::string& path) {
  if (!recordFile.Open(path)) return false;
  mode = Mode::kRecording;
  return true;
}

void RecordToMemory() {
  recordToMemory = true;
  recordedText.clear();
  mode = Mode::kRecording;
}

std::string RecordedSoFar() {
  std::string text = recordedText;
  if (mode == Mode::kRecording && recordToMemory) {
    for (int s = 0; s < kTapeStreamCount; ++s) {
      if (pending[s].count > 0) text += RunLine(s, pending[s]);
    }
  }
  return text;
}

bool ReplayFrom(const std::string& path, std::string& why) {
  std::string text;
  Recording recording;
  if (!files::ReadWhole(path, kMaxReplayInputBytes, text, why) || !ParseRecording(text, recording, why)) {
    why = path + ": " + why;
    return false;
  }
  StartReplay(recording);
  return true;
}

void StartReplay(const Recording& recording) {
  mode = Mode::kReplaying;
  recordToMemory = false;
  SetRandomSeed(recording.seed);
  SetPlayerLevel(recording.level, "recording");
  exhausted = false;
  for (int s = 0; s < kTapeStreamCount; ++s) {
    replayRuns[s] = recording.streams[static_cast<size_t>(s)];
    replayNext[s] = 0;
    lastAnswer[s] = 0;
  }
}

bool Replaying() { return mode == Mode::kReplaying; }
bool ReplayExhausted() { return exhausted; }

void TapeStarted() {
  if (mode != Mode::kRecording) return;
  for (TapeRun& run : pending) run = TapeRun{};
  passesSinceWrite = 0;
  recordedText.clear();
  Write(RecordingHead(RandomSeed(), PlayerLevel()));
  if (recordFile.open()) recordFile.Flush();
}

void TapeStopped() {
  if (mode == Mode::kReplaying) mode = Mode::kOff;
  if (mode != Mode::kRecording) return;
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  if (recordFile.open()) recordFile.Close();
  recordToMemory = false;
  mode = Mode::kOff;
}

int TapeAnswer(TapeStream stream, int live) {
  const int s = static_cast<int>(stream);
  if (mode == Mode::kRecording) {
    TapeRun& run = pending[s];
    if (run.count > 0 && run.value != live) WritePending();
    run.value = live;
    ++run.count;
    if (stream == TapeStream::kProcessMessage && ++passesSinceWrite >= kPassesBetweenWrites) WritePending();
    return live;
  }
  if (mode != Mode::kReplaying) return live;
  // A window closed by the viewer ends the replay wherever it is.
  if (stream == TapeStream::kProcessMessage && live != 0) exhausted = true;
  std::vector<TapeRun>& runs = replayRuns[s];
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
