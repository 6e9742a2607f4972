// level_cells.h -- a level as the game's loader leaves it: 15 rows of 20 cells, each a digit 0 to 9.
//
// Whatever bytes a level file holds, the loader keeps only these 300 digits (anything else becomes a
// wall), so they are all that a level shared by a link or kept in a recording needs to carry.
#pragma once

#include <string>

namespace level_cells {

constexpr int kRows = 15;
constexpr int kColumns = 20;
constexpr int kCells = kRows * kColumns;

// True when cells holds exactly 300 digits '0' to '9': the rows from the top, each from the left.
bool AreLevelCells(const std::string& cells);

// The level file that the game's loader reads as exactly these cells: 15 lines of 20 digits, each ended
// by CR LF, as the game's own levels are written.
std::string LevelFileBytes(const std::string& cells);

}  // namespace level_cells
