// level_cells.cpp -- the 300 cells of a level, and the file the loader reads as them.
#include "platform/level_cells.h"

namespace level_cells {

bool AreLevelCells(const std::string& cells) {
  if (cells.size() != kCells) return false;
  for (char c : cells) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string LevelFileBytes(const std::string& cells) {
  std::string bytes;
  for (int row = 0; row < kRows; ++row)
    bytes.append(cells, static_cast<size_t>(row * kColumns), kColumns).append("\r\n");
  return bytes;
}

}  // namespace level_cells
