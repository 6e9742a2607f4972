// level_loader.cpp -- reads a level file, 15 lines of 20 digits, into the grid and the key and star fields.
#include <cstring>

#include "maze/maze.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace {

constexpr int kLineBufferBytes = 1024;
constexpr int kLineLimit = 1023;  // what FileRead_gets may fill, its zero byte included

void FillRowWithWalls(int row) {
  for (int column = 0; column < kGridColumns; ++column) game.grid[row][column] = '1';
}

// Any byte that is not a digit, and every column past the end of the line, becomes a wall.
void StoreRow(int row, const char* line, int length) {
  for (int column = 0; column < kGridColumns; ++column) {
    const char byte = column < length ? line[column] : '1';
    const char cell = byte >= '0' && byte <= '9' ? byte : '1';
    game.grid[row][column] = cell;
    if (cell == '3') {
      game.keyX = kCellSize * column;
      game.keyY = kCellSize * row;
      game.keyRadius = 14.0f;
    } else if (cell == '4') {
      game.starX = kCellSize * column;
      game.starY = kCellSize * row;
      game.starRadius = 14.0f;
    }
  }
}

// The slips of a level author that the format keeps as they are read: a file saved with LF line ends
// runs together into one line, and a byte-order mark shifts row 0. (An empty file is noted as it opens.)
void NoteSlips(int row, const char* line, int length) {
  if (row == 0 && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) game.levelSlips.byteOrderMark = true;
  if (length > 0 && std::memchr(line, '\n', static_cast<size_t>(length)) != nullptr) game.levelSlips.lfLineEnds = true;
}

}  // namespace

int LoadLevel(int fileHandle) {
  char line[kLineBufferBytes];
  int row = 0;
  game.levelSlips = LevelSlips{};
  game.levelSlips.empty = FileRead_eof(fileHandle) != 0;
  while (row < kGridRows && FileRead_eof(fileHandle) == 0) {
    const int length = FileRead_gets(line, kLineLimit, fileHandle);
    NoteSlips(row, line, length);
    StoreRow(row, line, length);
    ++row;
  }
  for (; row < kGridRows; ++row) FillRowWithWalls(row);
  FileRead_close(fileHandle);
  return 0;
}
