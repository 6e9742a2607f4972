// levels.h -- the four levels, kept here as readable grids and written as the game reads them.
#pragma once

#include <string>
#include <vector>

#include "file_formats.h"

namespace mediagen {

constexpr int kLevelCount = 4;

// The 15 rows of 20 cells of level n (1 to 4).
const std::vector<std::string>& LevelRows(int n);
// The level file: each row followed by CR LF, the game's line end.
Bytes LevelFileBytes(int n);

}  // namespace mediagen
