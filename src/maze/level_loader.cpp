// level_loader.cpp -- to be written.
#include "maze/maze.h"
int LoadLevel(int) { return 0; }
