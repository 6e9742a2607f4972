// zorb_app.cpp -- the options for the player's own level, for recording, replaying and tracing a game,
// then the game itself, whose result is the exit status. The desktop's process entries come here (main on
// Linux, wWinMain on Windows); a page has no command line, and asks for its game through web_exports.cpp.
#include "app/zorb_app.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/code_arguments.h"
#include "app/command_line.h"
#include "app/guarded_main.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/messages.h"
#include "replay/trace.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb [--scale N] [--fullscreen] [--lang en|ja] [--level FILE|CODE]\n"
    "            [--record FILE | --replay FILE|CODE] [--trace FILE] [FILE|CODE]\n"
    "       zorb --help | --version\n"
    "A maze game: Z, X, C or Q choose a level, arrows move, Space decides, Esc quits; F11 or Alt+Enter\n"
    "switches fullscreen.\n"
    "  FILE|CODE          a recorded game to show (a file that starts with \"zorb-recording\") or a level to\n"
    "                     play (any other file), as a file manager opens one; a code, a link or a maze as\n"
    "                     --level and --replay take them, by its kind\n"
    "  --scale N          open the window at N times 640 x 480 (1 to 16; default: the largest that fits)\n"
    "  --fullscreen       start in fullscreen\n"
    "  --lang en|ja       the game's words in English or in Japanese (the default)\n"
    "  --level FILE|CODE  play this level whichever level key is pressed: a level file, a level's code\n"
    "                     or a link to one (https://...#level=CODE, as the page shares it); or a maze:\n"
    "                     daily (today's, by the UTC date), daily:YYYY-MM-DD, maze (a new one),\n"
    "                     maze:SEED (0 to 999999) or maze:SEED:DIFFICULTY (1 to 5, default 3)\n"
    "  --record FILE      also write what a replay needs to play this game again into FILE\n"
    "  --replay FILE|CODE show a recorded game in the window, at its normal speed: a recording, a recorded\n"
    "                     game's code or a link to watch one (https://...#watch=CODE, as the page shares it)\n"
    "  --trace FILE       write one JSON line of game state per presented frame into FILE\n"
    "  --help             show this and exit\n"
    "  --version          show the version and exit\n";

int64_t MicrosSinceStart() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

int Fail(const std::string& message) {
  messages::Say(message);
  return 2;
}

// The game, and the program's status after it: its own result, or 1 when the window was lost (its
// display went away), once everything the game wrote has been closed.
int PlayGame() {
  const int result = WinMain();
  return kit::WindowLost() ? 1 : result;
}

int Run(int argc, char** argv) {
  std::string record, replay, tracePath, level, opened;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (int status = 0; command_line::AnswerInfoOption(arg, kUsage, status)) return status;
    if (arg == "--fullscreen") {
      kit::SetStartFullscreen(true);
      continue;
    }
    if (arg == "--scale") {
      if (i + 1 == argc) return command_line::UsageError("--scale wants N", kUsage);
      const std::string value = argv[++i];
      const int scale =
          value.size() <= 2 && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos
              ? std::stoi(value)
              : 0;
      if (scale < 1 || scale > 16) return Fail("--scale takes a whole number from 1 to 16, not " + value);
      kit::SetWindowScale(scale);
      continue;
    }
    if (arg == "--lang") {
      if (i + 1 == argc) return command_line::UsageError("--lang wants en or ja", kUsage);
      if (!command_line::SetLanguage(argv[++i])) return 2;
      continue;
    }
    if (arg == "--record" || arg == "--replay" || arg == "--trace" || arg == "--level") {
      if (i + 1 == argc) return command_line::UsageError(arg + " wants a FILE", kUsage);
      (arg == "--record" ? record : arg == "--replay" ? replay : arg == "--level" ? level : tracePath) = argv[++i];
      continue;
    }
    if (!arg.empty() && arg[0] == '-') return command_line::UsageError("unknown option " + arg, kUsage);
    if (!opened.empty()) return Fail("one file at a time: " + opened + " and " + arg);
    opened = arg;
  }
  std::string why;
  if (!opened.empty()) {
    if (!level.empty() || !replay.empty()) return Fail(opened + " is opened alone: not with --level or --replay");
    code_arguments::Opens opens;
    if (!code_arguments::WhatItOpens(opened, opens, why)) return Fail(why);
    if (opens == code_arguments::Opens::kRecording && !record.empty())
      return Fail(opened + " is a recorded game, shown as it was: --record does not go with it");
    (opens == code_arguments::Opens::kRecording ? replay : level) = opened;
  }
  if (!record.empty() && !replay.empty()) return Fail("--record and --replay do not go together");
  if (!level.empty() && !replay.empty())
    return Fail("--level and --replay do not go together: a recording brings its level");
  if (!replay.empty()) {
    kit::Recording recording;
    std::vector<std::string> notes;
    if (!code_arguments::ReadRecording(replay, recording, notes, why)) return Fail(why);
    for (const std::string& note : notes) messages::Say(note);
    kit::StartReplay(recording);
  }
  if (!level.empty()) {
    std::string cells, name;
    std::vector<std::string> notes;
    if (!code_arguments::ReadLevel(level, cells, name, notes, why)) return Fail(why);
    for (const std::string& note : notes) messages::Say(messages::Kind::kLevelNote, note, note);
    kit::SetPlayerLevel(cells, name);
  }
  // The outputs last, once everything else is known to be good; each is only claimed until the game writes
  // it, so that one that cannot be had (or a game that cannot start) leaves the others as they were.
  files::Output traceFile;
  if (!tracePath.empty() && !traceFile.Claim(tracePath)) return 2;
  if (!record.empty() && !kit::RecordTo(record)) return 2;
  if (tracePath.empty()) return PlayGame();

  // A line at a time, so that whoever watches the file sees each frame as it is presented. A file that
  // cannot be written is said once; the game plays on.
  traceFile.FlushEachLine();
  replay::Trace trace(&traceFile, MicrosSinceStart);
  kit::SetObserver(&trace);
  const int status = PlayGame();
  kit::SetObserver(nullptr);
  traceFile.Close();
  return status;
}

}  // namespace

int ZorbMain(int argc, char** argv) { return GuardedMain("zorb", Run, argc, argv); }
