// maze_grid.cpp -- to be written.
#include "maze/maze.h"
int CanPass(int, int, int) { return 1; }
void DrawMaze() {}
