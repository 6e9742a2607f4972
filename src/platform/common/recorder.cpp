// recorder.cpp -- recording a game and replaying a recording: the seed, the player's level and every answer the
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
#include "platform/messages.h"

namespace kit {
namespace {

// About a second of main-loop passes: the most a crash can lose of an unchanging stretch of play.
constexpr int kPassesBetweenWrites = 60;

using Mode = State::Recorder::Mode;

void Write(const std::string& text) {
  State::Recorder& recorder = state.recorder;
  if (recorder.file.open()) recorder.file.Write(text);
  if (recorder.toMemory) recorder.recorded += text;
}

void WriteRun(int stream) {
  RecordingRun& run = state.recorder.pending[stream];
  if (run.count > 0) Write(RunLine(stream, run));
  run.count = 0;
}

// Hands every stream's answers so far to the file, so that a crash or a kill loses none of them.
void WritePending() {
  for (int s = 0; s < kRecordingStreamCount; ++s) WriteRun(s);
  if (state.recorder.file.open()) state.recorder.file.Flush();
  state.recorder.passesSinceWrite = 0;
}

}  // namespace

bool RecordTo(const std::string& path) {
  // Emptied only when the game starts and writes its first line.
  if (!state.recorder.file.Claim(path)) return false;
  state.recorder.mode = Mode::kRecording;
  return true;
}

bool RecordingWritten() { return state.recorder.file.ok(); }

void RecordToMemory() {
  state.recorder.toMemory = true;
  state.recorder.recorded.clear();
  state.recorder.mode = Mode::kRecording;
}

std::string RecordedSoFar() {
  const State::Recorder& recorder = state.recorder;
  std::string text = recorder.recorded;
  if (recorder.mode == Mode::kRecording && recorder.toMemory) {
    for (int s = 0; s < kRecordingStreamCount; ++s) {
      if (recorder.pending[s].count > 0) text += RunLine(s, recorder.pending[s]);
    }
  }
  return text;
}

bool ReplayFrom(const std::string& path, std::string& why) {
  std::string text, cutShort;
  Recording recording;
  if (!files::ReadWhole(path, kMaxReplayInputBytes, text, why) || !ParseRecording(text, recording, why, &cutShort)) {
    why = path + ": " + why;
    return false;
  }
  if (!cutShort.empty()) messages::Say(path + ": " + cutShort);
  StartReplay(recording);
  return true;
}

void StartReplay(const Recording& recording) {
  State::Recorder& recorder = state.recorder;
  recorder.mode = Mode::kReplaying;
  recorder.toMemory = false;
  SetRandomSeed(recording.seed);
  SetPlayerLevel(recording.level, "recording");
  recorder.exhausted = false;
  for (int s = 0; s < kRecordingStreamCount; ++s) {
    recorder.replayRuns[s] = recording.streams[static_cast<size_t>(s)];
    recorder.replayNext[s] = 0;
    recorder.lastAnswer[s] = 0;
  }
}

bool Replaying() { return state.recorder.mode == Mode::kReplaying; }

void EndReplay() { state.recorder.exhausted = true; }
bool ReplayExhausted() { return state.recorder.exhausted; }

void RecorderStarted() {
  State::Recorder& recorder = state.recorder;
  if (recorder.mode != Mode::kRecording) return;
  for (RecordingRun& run : recorder.pending) run = RecordingRun{};
  recorder.passesSinceWrite = 0;
  recorder.recorded.clear();
  Write(RecordingHead(RandomSeed(), PlayerLevel()));
  if (recorder.file.open()) recorder.file.Flush();
}

void RecorderStopped() {
  State::Recorder& recorder = state.recorder;
  if (recorder.mode == Mode::kReplaying) recorder.mode = Mode::kOff;
  if (recorder.mode != Mode::kRecording) return;
  for (int s = 0; s < kRecordingStreamCount; ++s) WriteRun(s);
  if (recorder.file.open()) recorder.file.Close();
  recorder.toMemory = false;
  recorder.mode = Mode::kOff;
}

int RecorderAnswer(RecordingStream stream, int live) {
  State::Recorder& recorder = state.recorder;
  const int s = static_cast<int>(stream);
  if (recorder.mode == Mode::kRecording) {
    RecordingRun& run = recorder.pending[s];
    if (run.count > 0 && run.value != live) WritePending();
    run.value = live;
    ++run.count;
    if (stream == RecordingStream::kProcessMessage && ++recorder.passesSinceWrite >= kPassesBetweenWrites)
      WritePending();
    return live;
  }
  if (recorder.mode != Mode::kReplaying) return live;
  // A window closed by the viewer ends the replay wherever it is.
  if (stream == RecordingStream::kProcessMessage && live != 0) recorder.exhausted = true;
  std::vector<RecordingRun>& runs = recorder.replayRuns[s];
  size_t& next = recorder.replayNext[s];
  while (!recorder.exhausted && next < runs.size() && runs[next].count == 0) ++next;
  if (recorder.exhausted || next >= runs.size()) {
    // Past its end, the recording behaves as a closed window: the last input stays held.
    recorder.exhausted = true;
    return stream == RecordingStream::kProcessMessage ? -1 : recorder.lastAnswer[s];
  }
  --runs[next].count;
  recorder.lastAnswer[s] = runs[next].value;
  return recorder.lastAnswer[s];
}

}  // namespace kit
