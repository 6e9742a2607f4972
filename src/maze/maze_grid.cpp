// maze_grid.cpp -- the passability test that every actor uses, and the drawing of the maze.
#include "maze/maze.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace {

// A cell outside the grid blocks: nothing may leave the maze, and nothing reads past the grid.
bool Blocks(int column, int row) {
  if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows) return true;
  const char cell = game.grid[row][column];
  return cell == '1' || (cell == '2' && game.keyTaken == 0);
}

// The picture for a cell as the key and star stand now; -1 for a cell that shows nothing.
int CellPicture(char cell) {
  switch (cell) {
    case '1':
      return game.imgWall;
    case '2':
      return game.keyTaken == 0 ? game.imgKeyWall : game.imgKeyWallOpen;
    case '3':
      return game.keyTaken == 0 ? game.imgKey : -1;
    case '4':
      return game.starReached == 0 ? game.imgStar : -1;
    default:
      return -1;
  }
}

}  // namespace

int CanPass(int cx, int cy, int half) {
  // Division truncates toward zero, so a corner up to 31 px left of or above the window still counts as
  // lying in column 0 or row 0.
  const int left = (cx - half) / kCellSize;
  const int right = (cx + half) / kCellSize;
  const int top = (cy - half) / kCellSize;
  const int bottom = (cy + half) / kCellSize;
  if (Blocks(left, top) || Blocks(right, top) || Blocks(left, bottom) || Blocks(right, bottom)) return 0;
  return 1;
}

void DrawMaze() {
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const int picture = CellPicture(game.grid[row][column]);
      if (picture != -1) DrawGraph(kCellSize * column, kCellSize * row, picture, 1);
    }
  }
}
