// code_arguments.cpp -- levels and recordings named on a command line, by file or by code.
#include "app/code_arguments.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "level_check/level_check.h"
#include "links/code_text.h"
#include "links/level_code.h"
#include "links/recording_code.h"
#include "maze_gen/maze_names.h"
#include "platform/files.h"
#include "platform/kit_for_tools.h"
#include "platform/level_cells.h"

namespace code_arguments {
namespace {

// Why a code cannot be read, said of a link as of a link; a bare code could as well have been meant as
// a file's name.
std::string CodeFailure(const std::string& argument, const char* kind, const std::string& why) {
  // A '#' marks the argument as a whole link, which is too long and too clearly no file name to be
  // worth repeating; a bare word is quoted back with both readings it failed.
  if (argument.find('#') != std::string::npos) return "the link: " + why;
  return kit::QuotedWord(argument) + ": no such file, nor " + kind + " (" + why + ")";
}

// The overload taking an error code is used, so a failed lookup does not throw. A directory of
// that name counts as existing too.
bool NoSuchFile(const std::string& argument) {
  std::error_code error;
  return !std::filesystem::exists(files::PathOf(argument), error);
}

}  // namespace

// The disk is asked first, so an existing file wins over a code spelled the same way.
bool IsCode(const std::string& argument) { return NoSuchFile(argument) && links::LooksLikeCodeOrLink(argument); }

// With a file named "daily" in the current directory, "daily" means that file and no maze is made.
bool IsMazeWord(const std::string& argument) { return NoSuchFile(argument) && maze_gen::IsMazeWord(argument); }

// Maze words return early, while codes and files both end up as level file bytes and share the
// check below. Notes are only appended, so what the caller already collected stays.
bool ReadLevel(const std::string& argument, std::string& cells, std::string& name, std::vector<std::string>& notes,
               std::string& why) {
  if (IsMazeWord(argument)) {
    maze_gen::NamedMaze maze;
    if (!maze_gen::MakeNamedMaze(argument, maze_gen::TodayUtc(), maze_gen::NewSeed(), maze, why)) {
      why = kit::QuotedWord(argument) + ": " + why;
      return false;
    }
    cells = maze.cells;
    name = maze.name;
    // Only the bare word needs this note: its seed was picked just now, and without maze.word the
    // player could not ask for the same maze again.
    if (argument == "maze") notes.push_back(maze.name + ", a new maze: --level " + maze.word + " plays it again");
    return true;
  }
  std::string bytes;
  const bool code = IsCode(argument);
  if (code) {
    if (!links::DecodeLevelCode(argument, cells, why)) {
      why = CodeFailure(argument, "a level's code", why);
      return false;
    }
    name = "link";
    // Writing the decoded cells out as a file lets the checker treat a link exactly like a file.
    bytes = level_cells::LevelFileBytes(cells);
  } else {
    if (!files::ReadWhole(argument, level_check::kMaxLevelFileBytes, bytes, why, true)) {
      why = argument + ": " + why;
      return false;
    }
    name = files::TextOf(files::PathOf(argument).filename());
  }
  const level_check::Report report = level_check::CheckLevel(bytes);
  // From here on the cells are the checker's reading of the bytes, also for a code.
  cells = report.Cells();
  // Each note says what is wrong itself: it is read on the title too, where no zorb-level is at hand.
  const std::string shortName = code ? "the level" : name;
  // Gives the first finding of a kind that also satisfies about, with the kind cut off, or "" when
  // there is none: "error: no key" would come back as "no key".
  const auto first = [&](const char* kind, auto about) -> std::string {
    for (const level_check::Finding& finding : report.findings) {
      if (finding.text.rfind(kind, 0) == 0 && about(finding.text.substr(std::strlen(kind))))
        return finding.text.substr(std::strlen(kind));
    }
    return "";
  };
  // Writing the cells out again and comparing shows whether anything in the bytes was lost or
  // changed in reading.
  if (bytes != level_cells::LevelFileBytes(cells)) {
    // What the loader makes of the file's bytes: a line's ends, length or bytes, or its count of lines.
    const std::string how = first("warning: ", [](const std::string& text) {
      return text.rfind("line ", 0) == 0 || text.rfind("the file ", 0) == 0;
    });
    notes.push_back(shortName + " is played as the game reads it, which is not as it looks" +
                    (how.empty() ? "" : ": " + how));
  }
  // An error becomes a note and not a failure, so a level that cannot be finished still opens.
  const std::string error = first("error: ", [](const std::string&) { return true; });
  if (!error.empty()) notes.push_back(shortName + " cannot be played through: " + error);
  return true;
}

bool ReadRecording(const std::string& argument, kit::Recording& recording, std::vector<std::string>& notes,
                   std::string& why) {
  if (IsCode(argument)) {
    if (!links::DecodeRecordingCode(argument, recording, why)) {
      why = CodeFailure(argument, "a recorded game's code", why);
      return false;
    }
    return true;
  }
  std::string text, cutShort;
  // Parsing runs only after a successful read, so why holds the reason of whichever step failed.
  if (!files::ReadWhole(argument, kit::kMaxReplayInputBytes, text, why) ||
      !kit::ParseRecording(text, recording, why, &cutShort)) {
    why = argument + ": " + why;
    return false;
  }
  if (!cutShort.empty()) notes.push_back(argument + ": " + cutShort);
  return true;
}

// Tests in the same order as ReadLevel, maze word, code, then file, so both take an argument for
// the same thing.
bool WhatItOpens(const std::string& argument, Opens& opens, std::string& why) {
  if (IsMazeWord(argument)) {
    opens = Opens::kLevel;
    return true;
  }
  if (IsCode(argument)) {
    // A link says what it carries; a bare code's check tells a level's from a recorded game's.
    std::string cells;
    kit::Recording recording;
    // Each decoder gets its own reason, because which one to report is known only after both have
    // failed.
    std::string levelWhy, recordingWhy;
    if (links::DecodeRecordingCode(argument, recording, recordingWhy)) {
      opens = Opens::kRecording;
    } else if (links::DecodeLevelCode(argument, cells, levelWhy)) {
      opens = Opens::kLevel;
    } else if (argument.find("watch=") != std::string::npos) {
      why = CodeFailure(argument, "a recorded game's code", recordingWhy);
      return false;
    } else if (argument.find("level=") != std::string::npos) {
      why = CodeFailure(argument, "a level's code", levelWhy);
      return false;
    } else {
      // Nothing tells which kind was meant, so neither decoder's reason is passed on.
      why = kit::QuotedWord(argument) + ": no such file, nor a level's or a recorded game's code";
      return false;
    }
    return true;
  }
  std::FILE* file = files::OpenToRead(argument, why);
  if (file == nullptr) {
    why = argument + ": " + why;
    return false;
  }
  static constexpr char kRecordingStart[] = "zorb-recording";
  // The size leaves out the literal's closing zero: 14 characters, not 15. The buffer is therefore
  // not terminated, and the string below is built with the count read, which is smaller for a
  // shorter file.
  char start[sizeof kRecordingStart - 1] = {};
  const size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  opens = kit::IsRecording(std::string(start, got)) ? Opens::kRecording : Opens::kLevel;
  return true;
}

}  // namespace code_arguments
