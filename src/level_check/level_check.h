// level_check.h -- what zorb-level finds in a level file: the grid as the game loads it and whether the
// level can be played.
#pragma once

#include <string>
#include <vector>

namespace level_check {

struct Report {
  std::vector<std::string> rows;  // 15 rows of 20 cells, as the game's loader fills the grid
  bool hasKey = false;
  int keyX = 0, keyY = 0;  // the key's top-left pixel, as the game keeps it
  bool hasStar = false;
  int starX = 0, starY = 0;
  std::vector<std::string> findings;  // each "error: ..." or "warning: ..."
  bool Playable() const;
};

// Loads the file through the game's own loader and checks it; false (with why) when it cannot be read.
bool Check(const std::string& path, Report& report, std::string& why);

}  // namespace level_check
