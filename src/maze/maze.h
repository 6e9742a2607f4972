// maze.h -- the level loader, the passability test every actor uses, and the drawing of the maze.
#pragma once

// Reads an open level file into the grid and the key and star fields, then closes it. Returns 0.
int LoadLevel(int fileHandle);
// What the last LoadLevel read as the format says but its author most likely meant otherwise.
struct LevelSlips {
  bool byteOrderMark = false;  // three wall cells at the start of row 0
  bool lfLineEnds = false;     // lines ended by LF alone run together into one
};
LevelSlips LastLevelSlips();
// 1 when no corner of the square of half-size half centred on (cx, cy) lies in a blocking cell.
int CanPass(int cx, int cy, int half);
// Draws every cell that has a picture.
void DrawMaze();
