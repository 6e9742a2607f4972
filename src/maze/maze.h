// maze.h -- the level loader, the passability test every actor uses, and the drawing of the maze.
#pragma once

// Reads an open level file into the grid, the key and star fields and levelSlips, then closes it. Returns 0.
int LoadLevel(int fileHandle);
// 1 when no corner of the square of half-size half centred on (cx, cy) lies in a blocking cell.
int CanPass(int cx, int cy, int half);
// Draws every cell that has a picture.
void DrawMaze();
