// maze_figures.h -- what a maze is like to play, read from its cells: the generator's rules of a fit maze,
// and the figures its benchmark reports.
//
// A cell is passable unless it is a wall (1) or, while the key is not taken, a key wall (2); the hero
// walks from any passable cell to the four around it, so reaching a cell is a walk over cells.
#pragma once

#include <string>
#include <vector>

namespace maze_gen {

struct Figures {
  // Independent loops of the corridors: the rings a chased hero can run around, not counting the small
  // rings inside a room (each 2 x 2 block of passable cells).
  int loops = 0;
  // Steps from the start to the key with the key walls closed, then from the key to the star with them
  // open; -1 where there is no way.
  int startToKey = -1;
  int keyToStar = -1;
  // Walls and key walls, of all 300 cells.
  int wallCells = 0;
  // Passable cells with one passable neighbour: the ends of blind corridors.
  int deadEnds = 0;
  // The side of the largest square of passable cells.
  int largestOpenSquare = 0;
};

Figures Measure(const std::string& cells);

// Steps from a cell (row * 20 + column) to every cell, -1 where there is no way.
std::vector<int> StepsFrom(const std::string& cells, int from, bool keyWallsOpen);
// Columns and rows between two cells, together.
int CellsApart(int a, int b);

// The first rule of a fit maze that the cells break, or "" when they keep them all. A fit maze is one that
// zorb-level passes with nothing to say, and one to play on:
//   - walls all along the border, the hero's start (column 1, row 1) passable;
//   - one key and one star; the key reached with the key walls closed, the star not, and the star reached
//     once they are open (key walls there are);
//   - every floor cell (0) reached, and at least 60 of them, one for each dot at the most;
//   - floor reached in each quarter of the maze, where the enemies start (no dead quarter);
//   - at least kFewestLoops loops, no open square larger than 3 x 3 (no hall), the key at least
//     kKeyFromStart steps from the start, and the key and the star at least kKeyStarApart steps and
//     kKeyStarCellsApart cells (columns and rows together) apart.
// These rules decide which attempts the generator keeps: changing them changes mazes, which makes a new
// version of the generator (maze_gen.cpp).
std::string ProblemOf(const std::string& cells);

constexpr int kFewestLoops = 4;
constexpr int kKeyFromStart = 6;
constexpr int kKeyStarApart = 12;
constexpr int kKeyStarCellsApart = 6;
constexpr int kFewestFloorCells = 60;

}  // namespace maze_gen
