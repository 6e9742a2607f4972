// level_check.h -- what zorb-level (and the page's level workshop) finds in a level: the grid as the
// game loads it, whether it can be played, and the cells each finding is about.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace level_check {

// The largest level file read (by zorb-level, the game's command line and the page): a level is 330
// bytes; the loader reads at most 15 lines of 1022, and the checker looks at all the bytes.
constexpr size_t kMaxLevelFileBytes = 16u << 20;

struct Cell {
  int column = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

struct Finding {
  std::string text;         // "error: ..." or "warning: ...", as zorb-level prints it
  std::vector<Cell> cells;  // the cells it is about, for a level maker to look at (none for the file as a whole)
};

struct Report {
  std::vector<std::string> rows;  // 15 rows of 20 cells, as the game's loader fills the grid
  bool hasKey = false;
  int keyX = 0, keyY = 0;  // the key's top-left pixel, as the game keeps it
  bool hasStar = false;
  int starX = 0, starY = 0;
  std::vector<Finding> findings;
  bool Playable() const;
  // The rows as one string of 300 cells (level_cells::AreLevelCells).
  std::string Cells() const;
};

// Reads the bytes of a level file through the game's own loader and checks what a player could do on the
// level. The game's state is as it was afterwards: a game may be running meanwhile.
Report CheckLevel(const std::string& bytes);
// The same for a file; false (with why) when it cannot be read.
bool CheckFile(const std::string& path, Report& report, std::string& why);

}  // namespace level_check
