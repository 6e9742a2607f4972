// player_level.cpp -- the level a player gave to play in place of the game's own: while there is one,
// each of the game's level files opens as that level.
//
// The game keeps choosing its level by the title's keys and opening "media\mapN.txt"; the kit answers
// every one of them with the player's level, so the game itself needs to know nothing of it.
#include <string>
#include <vector>

#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"
#include "platform/level_cells.h"
#include "shell/media_files.h"

namespace kit {
namespace {

// The longest name the title shows in full, in characters.
constexpr size_t kLongestName = 24;
// The size the title draws the name at.
constexpr int kTitleTextSize = 25;

// The title draws the name with the glyphs every program holds, the same on every platform.
std::string ShownName(const std::string& name) {
  std::vector<std::string> shown = AtlasCharacters(name, kTitleTextSize);
  if (shown.size() > kLongestName) {
    shown.resize(kLongestName - 3);
    shown.insert(shown.end(), 3, ".");
  }
  std::string text;
  for (const std::string& character : shown) text += character;
  return text.empty() ? "?" : text;
}

bool IsGameLevelFile(const char* path) {
  for (int level = 1; level <= kLevelCount; ++level) {
    if (GameLevelFile(level) == path) return true;
  }
  return false;
}

}  // namespace

void SetPlayerLevel(const std::string& cells, const std::string& name) {
  State::PlayerLevel& level = state.playerLevel;
  if (!level_cells::AreLevelCells(cells)) {
    level = State::PlayerLevel{};
    return;
  }
  level.cells = cells;
  level.fileBytes = level_cells::LevelFileBytes(cells);
  level.shownName = ShownName(name);
}

const std::string& PlayerLevel() { return state.playerLevel.cells; }

const std::string* PlayerLevelFileFor(const char* path) {
  const State::PlayerLevel& level = state.playerLevel;
  return !level.cells.empty() && path && IsGameLevelFile(path) ? &level.fileBytes : nullptr;
}

}  // namespace kit

const char* GetPlayerLevelName() { return kit::state.playerLevel.shownName.c_str(); }
