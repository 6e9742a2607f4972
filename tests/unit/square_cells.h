// square_cells.h -- whether a square stands on a blocking cell, read pixel by pixel from the grid under it:
// the tests' own answer to "is this actor in a wall", which does not ask CanPass.
#pragma once

#include "shell/game_state.h"

namespace zorb_test {

// True when any pixel of the square [cx - half, cx + half] x [cy - half, cy + half], both edges included,
// lies in a wall, in a key wall while the key is not taken, or outside the grid. A pixel's cell is its
// coordinates divided by 32, truncated toward zero.
inline bool SquareOnBlockingCell(int cx, int cy, int half) {
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      const int column = x / kCellSize, row = y / kCellSize;
      if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return true;
      const char cell = game.grid[row][column];
      if (cell == '1' || (cell == '2' && game.keyTaken == 0)) return true;
    }
  }
  return false;
}

// The player's square at its top-left corner (x, y): centred at (x + 16, y + 16), half-size 10.
inline bool PlayerOnBlockingCell(int x, int y) { return SquareOnBlockingCell(x + 16, y + 16, 10); }

}  // namespace zorb_test
