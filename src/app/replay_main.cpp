// replay_main.cpp -- zorb-replay: plays an input script, a recording or a recorded game's code through the
// real game on the headless kit, never sleeping, with an optional trace, screenshots, recording and code.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/code_arguments.h"
#include "app/command_line.h"
#include "app/guarded_main.h"
#include "links/recording_code.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/messages.h"
#include "replay/script.h"
#include "replay/trace.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb-replay SCRIPT|RECORDING|CODE [--level FILE|CODE] [--trace FILE] [--screenshot N:FILE.bmp]...\n"
    "                   [--media DIR] [--lang en|ja] [--record FILE] [--link]\n"
    "       zorb-replay --help | --version\n"
    "Plays SCRIPT (an input script), RECORDING (made with zorb --record) or the CODE of a recorded game (or a\n"
    "link to watch one, https://...#watch=CODE) through the game on a virtual clock and exits with the\n"
    "game's exit status.\n"
    "  --level FILE|CODE       play the script on this level (a level file, a level's code or a link to\n"
    "                          one, or a maze as zorb --level takes it: daily:YYYY-MM-DD, maze:SEED:D)\n"
    "                          in place of the game's own; a recording brings its own level\n"
    "  --trace FILE            one JSON line per presented frame (- for standard output)\n"
    "  --screenshot N:FILE     the back buffer as a BMP when frame N is presented\n"
    "  --media DIR             the media folder (default: looked for as the game does)\n"
    "  --lang en|ja            the game's words in English or in Japanese (the default); the trace is the\n"
    "                          same in both\n"
    "  --record FILE           write the recording of the game played into FILE\n"
    "  --link                  print the code of the game played, for a link to the page (PAGE#watch=CODE)\n"
    "                          or zorb --replay CODE\n";

int Usage(const std::string& message) { return command_line::UsageError(message, kUsage); }

int Fail(const std::string& message) {
  messages::Say(message);
  return 2;
}

// Makes what was played ready to play: a recording to replay, or a script to follow on the virtual clock.
// False, with why, when the input is neither.
bool LoadInput(const std::string& input, bool& isRecording, kit::Recording& recording, std::string& why) {
  std::string text;
  isRecording = code_arguments::IsCode(input);
  if (isRecording) {
    std::vector<std::string> notes;
    if (!code_arguments::ReadRecording(input, recording, notes, why)) return false;
    for (const std::string& note : notes) messages::Say(note);
    return true;
  }
  if (!files::ReadWhole(input, kit::kMaxReplayInputBytes, text, why)) {
    why = input + ": " + why;
    return false;
  }
  isRecording = kit::IsRecording(text);
  if (isRecording) {
    std::string cutShort;
    if (!kit::ParseRecording(text, recording, why, &cutShort)) {
      why = input + ": " + why;
      return false;
    }
    if (!cutShort.empty()) messages::Say(input + ": " + cutShort);
    return true;
  }
  replay::ParsedScript script;
  if (!replay::ParseScript(text, script, why)) {
    why = input + ": " + why;
    return false;
  }
  kit::SetRandomSeed(script.seed);
  headless::SetScript(script.input);
  return true;
}

int Run(int argc, char** argv) {
  std::string input, tracePath, recordPath, level;
  bool link = false;
  std::vector<std::pair<int, std::string>> screenshots;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (int status = 0; command_line::AnswerInfoOption(arg, kUsage, status)) return status;
    if (arg == "--link") {
      link = true;
    } else if (arg == "--trace" && i + 1 < argc) {
      tracePath = argv[++i];
    } else if (arg == "--record" && i + 1 < argc) {
      recordPath = argv[++i];
    } else if (arg == "--level" && i + 1 < argc) {
      level = argv[++i];
    } else if (arg == "--lang" && i + 1 < argc) {
      if (!command_line::SetLanguage(argv[++i])) return 2;
    } else if (arg == "--media" && i + 1 < argc) {
      kit::SetMediaRoot(argv[++i]);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      std::string spec = argv[++i];
      size_t colon = spec.find(':');
      int64_t frame = 0;
      if (colon == std::string::npos || !kit::ReadNumber(spec.substr(0, colon), 1, INT32_MAX, frame) ||
          colon + 1 >= spec.size()) {
        return Usage("--screenshot wants N:FILE.bmp with N from 1");
      }
      screenshots.emplace_back(static_cast<int>(frame), spec.substr(colon + 1));
    } else if (arg == "--trace" || arg == "--media" || arg == "--screenshot" || arg == "--record" || arg == "--level" ||
               arg == "--lang") {
      return Usage(arg + " wants a value");
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (input.empty()) {
      input = arg;
    } else {
      return Usage("unexpected argument " + arg);
    }
  }
  if (input.empty()) return Usage("no script given");

  std::string why;
  bool isRecording = false;
  kit::Recording recording;
  if (!LoadInput(input, isRecording, recording, why)) return Fail(why);
  if (isRecording && !level.empty())
    return Usage("--level goes with an input script: a recording brings its own level");
  std::string cells, name;
  if (!level.empty()) {
    std::vector<std::string> notes;
    if (!code_arguments::ReadLevel(level, cells, name, notes, why)) return Fail(why);
  }

  // The outputs last, once everything else is known to be good; each is only claimed until it is written,
  // so that one that cannot be had leaves the others as they were.
  files::Output traceFile, recordFile;
  if (!tracePath.empty() && !traceFile.Claim(tracePath)) return 2;
  if (isRecording) {
    kit::StartReplay(recording);
    headless::SetScript({});
    // The recording of a recording is the recording.
    if (!recordPath.empty() && !recordFile.Claim(recordPath)) return 2;
  } else {
    if (!level.empty()) kit::SetPlayerLevel(cells, name);
    if (!recordPath.empty() && !kit::RecordTo(recordPath)) return 2;
    if (link) kit::RecordToMemory();
  }
  if (recordFile.open() && !(recordFile.Write(kit::RecordingText(recording)) && recordFile.Close())) return 2;

  replay::Trace trace(traceFile.open() ? &traceFile : nullptr, headless::NowMicros);
  for (const auto& [frame, path] : screenshots) trace.ScreenshotAt(frame, path);
  kit::SetObserver(&trace);
  int status = WinMain();
  kit::SetObserver(nullptr);
  // What was asked for must be whole: a cut trace or recording, or a screenshot missing, fails the run.
  bool whole = traceFile.Close() && trace.ok() && kit::RecordingWritten();
  for (const auto& [frame, path] : screenshots) {
    if (frame <= trace.frames()) continue;
    messages::Say("no screenshot " + path + ": the game ended at frame " + std::to_string(trace.frames()) +
                  ", before frame " + std::to_string(frame));
    whole = false;
  }
  if (!whole) return 2;
  if (link) {
    std::string code;
    if (!isRecording && !kit::ParseRecording(kit::RecordedSoFar(), recording, why)) return Fail(why);
    if (!links::RecordingCode(recording, code, why)) return Fail(why);
    files::Output out;
    out.Open("-");
    if (!(out.Write(code + "\n") && out.Close())) return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-replay", Run, argc, argv); }
