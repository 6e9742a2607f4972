// game_state.cpp -- the one GameState of the run, and the reset that ends every game.
#include "shell/game_state.h"

#include <algorithm>

GameState game;

void ResetAfterGame() {
  game.scene = kSceneTitle;
  game.score = 150;
  game.playerX = 32;
  game.playerY = 32;
  game.keyTaken = 0;
  game.starReached = 0;
  game.altEnemyLook = 0;
}

int DotsInPlay() { return std::clamp(game.dotCount, 0, kMaxDots); }
