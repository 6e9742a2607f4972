// replay_main.cpp -- zorb-replay: plays an input script or a recording through the real game on the
// headless kit, never sleeping, with an optional trace and screenshots.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/guarded_main.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "replay/script.h"
#include "replay/trace.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb-replay SCRIPT [--trace FILE] [--screenshot N:FILE.bmp]... [--media DIR]\n"
    "       zorb-replay --help | --version\n"
    "Plays SCRIPT (an input script, or a recording made with zorb --record) through the game on a\n"
    "virtual clock and exits with the game's exit status.\n"
    "  --trace FILE            one JSON line per presented frame (- for standard output)\n"
    "  --screenshot N:FILE     the back buffer as a BMP when frame N is presented\n"
    "  --media DIR             the media folder (default: looked for as the game does)\n";

int Usage(const std::string& message) { return command_line::UsageError("zorb-replay", message, kUsage); }

int Run(int argc, char** argv) {
  std::string scriptPath, tracePath;
  std::vector<std::pair<int, std::string>> screenshots;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (command_line::AnswerInfoOption("zorb-replay", arg, kUsage)) return 0;
    if (arg == "--trace" && i + 1 < argc) {
      tracePath = argv[++i];
    } else if (arg == "--media" && i + 1 < argc) {
      kit::SetMediaRoot(argv[++i]);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      std::string spec = argv[++i];
      size_t colon = spec.find(':');
      int frame = colon == std::string::npos ? 0 : std::atoi(spec.substr(0, colon).c_str());
      if (frame < 1 || colon + 1 >= spec.size()) return Usage("--screenshot wants N:FILE.bmp with N from 1");
      screenshots.emplace_back(frame, spec.substr(colon + 1));
    } else if (arg == "--trace" || arg == "--media" || arg == "--screenshot") {
      return Usage(arg + " wants a value");
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage("unexpected argument " + arg);
    }
  }
  if (scriptPath.empty()) return Usage("no script given");

  std::string text, why;
  if (!files::ReadWhole(scriptPath, kit::kMaxReplayInputBytes, text, why)) {
    std::fprintf(stderr, "zorb-replay: %s: %s\n", scriptPath.c_str(), why.c_str());
    return 2;
  }
  if (kit::IsRecording(text)) {
    kit::Recording recording;
    if (!kit::ParseRecording(text, recording, why)) {
      std::fprintf(stderr, "zorb-replay: %s: %s\n", scriptPath.c_str(), why.c_str());
      return 2;
    }
    kit::StartReplay(recording);
    headless::SetScript({});
  } else {
    replay::ParsedScript script;
    if (!replay::ParseScript(text, script, why)) {
      std::fprintf(stderr, "zorb-replay: %s: %s\n", scriptPath.c_str(), why.c_str());
      return 2;
    }
    kit::SetRandomSeed(script.seed);
    headless::SetScript(script.input);
  }

  files::Output traceFile("zorb-replay");
  if (!tracePath.empty() && !traceFile.Open(tracePath)) return 2;
  replay::Trace trace(traceFile.open() ? &traceFile : nullptr, headless::NowMicros, "zorb-replay");
  for (const auto& [frame, path] : screenshots) trace.ScreenshotAt(frame, path);
  kit::SetObserver(&trace);
  int status = WinMain();
  kit::SetObserver(nullptr);
  // What was asked for must be whole: a cut trace or a missing screenshot fails the run.
  if (!traceFile.Close() || !trace.ok()) return 2;
  return status;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-replay", Run, argc, argv); }
