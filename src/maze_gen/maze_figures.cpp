// maze_figures.cpp -- walks over a maze's cells: how far things lie, how many loops and blind ends it has,
// and whether it keeps the rules of a fit maze.
#include "maze_gen/maze_figures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/level_cells.h"

namespace maze_gen {
namespace {

using level_cells::kColumns;
using level_cells::kRows;

// Only '1' and a closed '2' block; the key, the star and '5' cells are walked over like floor.
bool Passable(char cell, bool keyWallsOpen) { return cell != '1' && (cell != '2' || keyWallsOpen); }

// Gives the first match only, so ProblemOf counts the keys and stars separately. Test for -1
// before using the result as an index.
int Find(const std::string& cells, char c) {
  const size_t at = cells.find(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The cells around one, inside the grid.
int Around(int cell, int (&out)[4]) {
  // The column tests stop a step from wrapping into another row: cell 19 ends row 0, and 19 + 1
  // would be the first cell of row 1. Only the first n entries of out are set.
  const int column = cell % kColumns, row = cell / kColumns;
  int n = 0;
  if (column > 0) out[n++] = cell - 1;
  if (column + 1 < kColumns) out[n++] = cell + 1;
  if (row > 0) out[n++] = cell - kColumns;
  if (row + 1 < kRows) out[n++] = cell + kColumns;
  return n;
}

constexpr int kStart = 1 * kColumns + 1;

}  // namespace

// A breadth-first walk, so the first count a cell gets is its shortest. The caller keeps from
// below kCells; a negative or blocked one gives -1 everywhere.
std::vector<int> StepsFrom(const std::string& cells, int from, bool keyWallsOpen) {
  std::vector<int> steps(level_cells::kCells, -1);
  if (from < 0 || !Passable(cells[from], keyWallsOpen)) return steps;
  std::vector<int> queue{from};
  steps[from] = 0;
  // Indexed, not iterated, because push_back may move the queue's storage while it is being
  // walked.
  for (size_t next = 0; next < queue.size(); ++next) {
    const int at = queue[next];
    int around[4];
    for (int i = 0, n = Around(at, around); i < n; ++i) {
      const int cell = around[i];
      if (steps[cell] < 0 && Passable(cells[cell], keyWallsOpen)) {
        steps[cell] = steps[at] + 1;
        queue.push_back(cell);
      }
    }
  }
  return steps;
}

// Ignores walls: cells 21 and 64 are columns 1 and 4, rows 1 and 3, so 3 + 2 = 5.
int CellsApart(int a, int b) { return std::abs(a % kColumns - b % kColumns) + std::abs(a / kColumns - b / kColumns); }

namespace {

// The given cell is the top-left corner. Squares past the right or bottom edge fail, which also
// ends the growing loop in Measure.
bool OpenSquare(const std::string& cells, int column, int row, int side) {
  if (column + side > kColumns || row + side > kRows) return false;
  for (int r = row; r < row + side; ++r) {
    for (int c = column; c < column + side; ++c) {
      if (!Passable(cells[r * kColumns + c], true)) return false;
    }
  }
  return true;
}

}  // namespace

Figures Measure(const std::string& cells) {
  Figures figures;
  int passable = 0, pairs = 0, blocks = 0;
  for (int cell = 0; cell < level_cells::kCells; ++cell) {
    const int column = cell % kColumns, row = cell / kColumns;
    if (!Passable(cells[cell], true)) {
      ++figures.wallCells;
      continue;
    }
    ++passable;
    int around[4], neighbours = 0;
    for (int i = 0, n = Around(cell, around); i < n; ++i) neighbours += Passable(cells[around[i]], true) ? 1 : 0;
    // Each adjoining pair is counted from both its cells, hence the halving in the loops sum.
    pairs += neighbours;
    if (neighbours == 1) ++figures.deadEnds;
    if (OpenSquare(cells, column, row, 2)) ++blocks;
    // Starts one above the best so far, since smaller squares cannot raise it; once a side fails,
    // every larger square from this corner fails too.
    for (int side = figures.largestOpenSquare + 1; OpenSquare(cells, column, row, side); ++side) {
      figures.largestOpenSquare = side;
    }
  }
  // Each part of the maze apart from the others adds a tree of its own: loops = pairs - cells + parts.
  int parts = 0;
  std::vector<int> reached(level_cells::kCells, -1);
  for (int cell = 0; cell < level_cells::kCells; ++cell) {
    if (reached[cell] >= 0 || !Passable(cells[cell], true)) continue;
    ++parts;
    const std::vector<int> steps = StepsFrom(cells, cell, true);
    for (int i = 0; i < level_cells::kCells; ++i) {
      if (steps[i] >= 0) reached[i] = parts;
    }
  }
  // A ring of 8 cells round one wall gives 8 - 8 + 1 - 0 = 1. An open 3 x 3 room gives 12 - 9 + 1
  // - 4 = 0, so rooms add no loops.
  figures.loops = pairs / 2 - passable + parts - blocks;
  const int key = Find(cells, '3'), star = Find(cells, '4');
  if (key >= 0) {
    figures.startToKey = StepsFrom(cells, kStart, false)[key];
    if (star >= 0) figures.keyToStar = StepsFrom(cells, key, true)[star];
  }
  return figures;
}

std::string ProblemOf(const std::string& cells) {
  // Must stay first: the tests below index every cell up to kCells.
  if (!level_cells::AreLevelCells(cells)) return "not 300 cells, each a digit 0-9";
  for (int cell = 0; cell < level_cells::kCells; ++cell) {
    const int column = cell % kColumns, row = cell / kColumns;
    const bool border = column == 0 || row == 0 || column == kColumns - 1 || row == kRows - 1;
    if (border && cells[cell] != '1') return "a border cell is not a wall";
  }
  if (!Passable(cells[kStart], false)) return "the start is not passable";
  const int key = Find(cells, '3'), star = Find(cells, '4');
  if (key < 0 || std::count(cells.begin(), cells.end(), '3') != 1) return "not one key";
  if (star < 0 || std::count(cells.begin(), cells.end(), '4') != 1) return "not one star";
  // Without a key wall both walks below would agree and one of the star tests would fail; this
  // gives the clearer reason.
  if (cells.find('2') == std::string::npos) return "no key wall";
  const std::vector<int> closed = StepsFrom(cells, kStart, false);
  if (closed[key] < 0) return "the key cannot be reached with the key walls closed";
  if (closed[star] >= 0) return "the star can be reached without the key";
  const std::vector<int> open = StepsFrom(cells, kStart, true);
  if (open[star] < 0) return "the star cannot be reached";
  int floor = 0;
  bool quarterFloor[2][2] = {};
  for (int cell = 0; cell < level_cells::kCells; ++cell) {
    // Cells marked '5' are skipped, so they neither count towards the 60 nor have to be reached.
    if (cells[cell] != '0') continue;
    if (open[cell] < 0) return "a floor cell cannot be reached";
    ++floor;
    // The quarters where the enemies start: columns from 10 and rows from 8 are the right and the bottom.
    quarterFloor[cell % kColumns >= 10][cell / kColumns >= 8] = true;
  }
  if (floor < kFewestFloorCells) return "fewer than 60 floor cells";
  // The first index is right, the second bottom; the top-left quarter, where the hero starts, is
  // not tested.
  if (!quarterFloor[1][0] || !quarterFloor[0][1] || !quarterFloor[1][1]) return "a quarter without floor";
  const Figures figures = Measure(cells);
  if (figures.loops < kFewestLoops) return "too few loops";
  if (figures.largestOpenSquare > 3) return "an open square larger than 3 x 3";
  if (figures.startToKey < kKeyFromStart) return "the key too near the start";
  // Two separate rules: a winding walk of 12 steps can still end only 2 cells away.
  if (figures.keyToStar < kKeyStarApart || CellsApart(key, star) < kKeyStarCellsApart) {
    return "the key and the star too near each other";
  }
  return "";
}

}  // namespace maze_gen
