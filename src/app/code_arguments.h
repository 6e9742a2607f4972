// code_arguments.h -- a command line's level or recording: a file, a link's code, or a whole link.
#pragma once

#include <string>
#include <vector>

#include "platform/recording.h"

namespace code_arguments {

// True when the argument is a code or a link rather than a file: no file of that name is there, and it
// reads as a code or names one in a link's fragment.
bool IsCode(const std::string& argument);

// True when the argument asks for a generated maze (maze_gen/maze_names.h: daily, daily:DATE, maze,
// maze:SEED...) rather than a file: no file of that name is there.
bool IsMazeWord(const std::string& argument);

// The level an argument gives: a level file's 300 cells as the game's loader reads them, a level code's,
// or a generated maze's, with a name for the title (the file's own name, "link", or the maze's name), and
// what a player should hear of it: a file read otherwise than it looks, the level checker's first error,
// or how to play a new maze again. False, with why naming the argument, when there is none.
bool ReadLevel(const std::string& argument, std::string& cells, std::string& name, std::vector<std::string>& notes,
               std::string& why);

// The recording in a recording file or in a recording's code, and what a player should hear of it (a
// file cut short, played up to there). False, with why, when there is none.
bool ReadRecording(const std::string& argument, kit::Recording& recording, std::vector<std::string>& notes,
                   std::string& why);

// What an argument given alone opens, as a file dropped on the game or opened from a file manager is: a file
// whose first line is a recording's ("zorb-recording") is replayed, any other file is played as a level; a
// link or a code by the kind it carries; a maze's word is a level. False, with why naming the argument, when
// it is none of them.
enum class Opens { kLevel, kRecording };
bool WhatItOpens(const std::string& argument, Opens& opens, std::string& why);

}  // namespace code_arguments
