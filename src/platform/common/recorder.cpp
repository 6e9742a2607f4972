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
#include "platform/common/kit_state.h"
#include "platform/files.h"

namespace kit {
namespace {

// About a second of main-loop passes: the most a crash can lose of an unchanging stretch of play.
constexpr int kPassesBetweenWrites = 60;

using Mode = State::Tape::Mode;

void Write(const std::string& text) {
  State::Tape& tape = state.tape;
  if (tape.file.open()) tape.file.Write(text);
  if (tape.toMemory) tape.recorded += text;
}

void WriteRun(int stream) {
  TapeRun& run = state.tape.pending[stream];
  if (run.count > 0) Write(RunLine(stream, run));
  run.count = 0;
}

// Hands every stream's answers so far to the file, so that a crash or a kill loses none of them.
void WritePending() {
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  if (state.tape.file.open()) state.tape.file.Flush();
  state.tape.passesSinceWrite = 0;
}

}  // namespace

bool RecordTo(const std::string& path) {
  if (!state.tape.file.Open(path)) return false;
  state.tape.mode = Mode::kRecording;
  return true;
}

void RecordToMemory() {
  state.tape.toMemory = true;
  state.tape.recorded.clear();
  state.tape.mode = Mode::kRecording;
}

std::string RecordedSoFar() {
  const State::Tape& tape = state.tape;
  std::string text = tape.recorded;
  if (tape.mode == Mode::kRecording && tape.toMemory) {
    for (int s = 0; s < kTapeStreamCount; ++s) {
      if (tape.pending[s].count > 0) text += RunLine(s, tape.pending[s]);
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
  State::Tape& tape = state.tape;
  tape.mode = Mode::kReplaying;
  tape.toMemory = false;
  SetRandomSeed(recording.seed);
  SetPlayerLevel(recording.level, "recording");
  tape.exhausted = false;
  for (int s = 0; s < kTapeStreamCount; ++s) {
    tape.replayRuns[s] = recording.streams[static_cast<size_t>(s)];
    tape.replayNext[s] = 0;
    tape.lastAnswer[s] = 0;
  }
}

bool Replaying() { return state.tape.mode == Mode::kReplaying; }
bool ReplayExhausted() { return state.tape.exhausted; }

void TapeStarted() {
  State::Tape& tape = state.tape;
  if (tape.mode != Mode::kRecording) return;
  for (TapeRun& run : tape.pending) run = TapeRun{};
  tape.passesSinceWrite = 0;
  tape.recorded.clear();
  Write(RecordingHead(RandomSeed(), PlayerLevel()));
  if (tape.file.open()) tape.file.Flush();
}

void TapeStopped() {
  State::Tape& tape = state.tape;
  if (tape.mode == Mode::kReplaying) tape.mode = Mode::kOff;
  if (tape.mode != Mode::kRecording) return;
  for (int s = 0; s < kTapeStreamCount; ++s) WriteRun(s);
  if (tape.file.open()) tape.file.Close();
  tape.toMemory = false;
  tape.mode = Mode::kOff;
}

int TapeAnswer(TapeStream stream, int live) {
  State::Tape& tape = state.tape;
  const int s = static_cast<int>(stream);
  if (tape.mode == Mode::kRecording) {
    TapeRun& run = tape.pending[s];
    if (run.count > 0 && run.value != live) WritePending();
    run.value = live;
    ++run.count;
    if (stream == TapeStream::kProcessMessage && ++tape.passesSinceWrite >= kPassesBetweenWrites) WritePending();
    return live;
  }
  if (tape.mode != Mode::kReplaying) return live;
  // A window closed by the viewer ends the replay wherever it is.
  if (stream == TapeStream::kProcessMessage && live != 0) tape.exhausted = true;
  std::vector<TapeRun>& runs = tape.replayRuns[s];
  size_t& next = tape.replayNext[s];
  while (!tape.exhausted && next < runs.size() && runs[next].count == 0) ++next;
  if (tape.exhausted || next >= runs.size()) {
    // Past its end, the recording behaves as a closed window: the last input stays held.
    tape.exhausted = true;
    return stream == TapeStream::kProcessMessage ? -1 : tape.lastAnswer[s];
  }
  --runs[next].count;
  tape.lastAnswer[s] = runs[next].value;
  return tape.lastAnswer[s];
}

}  // namespace kit
