// player_level.cpp -- the level a player gave to play in place of the game's own: while there is one,
// each of the game's level files opens as that level.
//
// The game keeps choosing its level by the title's keys and opening "media\mapN.txt"; the kit answers
// every one of them with the player's level, so the game itself needs to know nothing of it.
#include <algorithm>
#include <iterator>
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

// The title draws the name with the game's glyphs, sure to hold printable ASCII and the characters of the
// generated mazes' names ("今日の迷路 2027-01-15 ★★★", "迷路 #48213 ★★"): any other character (one to four
// bytes of UTF-8) shows as one '?'.
std::string ShownName(const std::string& name) {
  static const std::string kMazeNameCharacters[] = {"今", "日", "の", "迷", "路", "★"};
  std::vector<std::string> shown;  // one character each
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a character already shown
    size_t end = i + 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    const std::string character = name.substr(i, end - i);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.emplace_back(1, name[i]);
    } else if (std::find(std::begin(kMazeNameCharacters), std::end(kMazeNameCharacters), character) !=
               std::end(kMazeNameCharacters)) {
      shown.push_back(character);
    } else {
      shown.emplace_back("?");
    }
  }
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
