// zorb_app.h -- the program's start shared by the desktop's process entries: the options, then the game.
#pragma once

// Reads the options (--level, --record, --replay, --trace, --help, --version), runs the game and returns the exit
// status: the game's own result, or 2 for options it cannot follow or an unexpected error. argv holds the arguments in
// the narrow encoding the system hands to a program.
int ZorbMain(int argc, char** argv);
