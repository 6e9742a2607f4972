// title_screen.cpp -- the title picture with its level labels, the level choice and the enemies' other look.
#include "platform/kit.h"
#include "screens/release_wait.h"
#include "screens/screens.h"
#include "shell/game_state.h"

namespace {

// The level keys, the lower bit winning when several are held.
struct LevelKey {
  int bit;
  int level;
};
constexpr LevelKey kLevelKeys[] = {{PAD_INPUT_1, 1}, {PAD_INPUT_2, 2}, {PAD_INPUT_3, 3}, {PAD_INPUT_7, 4}};

void DrawTitle() {
  DrawGraph(0, 0, game.imgTitle, 1);
  SetFontSize(25);
  // Level 4 (Q) and the other look (A) have no label.
  DrawFormatString(250, 290, GetColor(255, 0, 0), "レベル1(Zキー)");
  DrawFormatString(250, 370, GetColor(255, 0, 0), "レベル2(Xキー)");
  DrawFormatString(250, 440, GetColor(255, 0, 0), "レベル3(Cキー)");
  // A level the player gave is what every level key plays: the title says which.
  if (*GetPlayerLevelName() != '\0') DrawFormatString(40, 326, GetColor(255, 0, 0), "レベル: %s", GetPlayerLevelName());
}

// Sets level (or the other look) from the input word; false when the word holds none of the title's keys.
bool ChooseLevel(int padState) {
  for (const LevelKey& key : kLevelKeys) {
    if (padState & key.bit) {
      game.level = key.level;
      return true;
    }
  }
  if (padState & PAD_INPUT_4) {
    game.altEnemyLook = 1;
    return true;
  }
  return false;
}

}  // namespace

void TitleScreen() {
  const int padState = GetJoypadInputState(DX_INPUT_KEY_PAD1);
  DrawTitle();
  if (!ChooseLevel(padState)) {
    game.level = 0;
    return;
  }
  // The level kept from the last game counts too: A alone then starts it again.
  if (game.level == 0) return;
  // The dot-count screen must not start with the key still held.
  WaitForRelease(kAnyInput);
  game.scene = kSceneDotCount;
}
