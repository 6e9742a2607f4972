// play_screen.cpp -- one frame of play: maze, enemies, dots and texts drawn, the player moved, and what it
// touches settled in a fixed order: dots, an enemy, the key, the star.
#include "actors/actors.h"
#include "actors/contact.h"
#include "maze/maze.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace {

constexpr int kMove = 4;
constexpr int kDash = 16;
constexpr int kStepsPerAnimFrame = 4;
constexpr int kStartX = 32;
constexpr int kStartY = 32;
constexpr int kDotPoints = 50;
constexpr int kExplosionPauseMs = 1000;

void DrawDots() {
  for (int i = 0; i < DotsInPlay(); ++i) {
    const Dot& dot = game.dots[i];
    if (dot.active != 0) DrawGraph(dot.x, dot.y, game.imgDot, 1);
  }
}

// Drawn before the player moves, so they show the state of the frame before.
void DrawTexts() {
  SetFontSize(18);
  DrawFormatString(300, 10, GetColor(255, 0, 0), "現在%d点", game.score);
  DrawFormatString(50, 430, GetColor(255, 0, 0), "縦 座標%d", game.playerY);
  DrawFormatString(50, 451, GetColor(255, 0, 0), "横 座標%d", game.playerX);
}

// One move of a frame: only the first one carries a pending dash.
void Move(int& coordinate, int sign, int facing, int& bonus) {
  coordinate += sign * (kMove + bonus);
  game.playerDir = facing;
  bonus = 0;
  game.dashBonus = 0;
  ++game.stepCount;
}

void MovePlayer(int padState) {
  const int oldX = game.playerX;
  const int oldY = game.playerY;
  if (padState & PAD_INPUT_6) game.dashBonus = kDash;
  int bonus = game.dashBonus;
  if (padState & PAD_INPUT_UP) Move(game.playerY, -1, kFacingUp, bonus);
  if (padState & PAD_INPUT_DOWN) Move(game.playerY, 1, kFacingDown, bonus);
  if (padState & PAD_INPUT_LEFT) Move(game.playerX, -1, kFacingLeft, bonus);
  if (padState & PAD_INPUT_RIGHT) Move(game.playerX, 1, kFacingRight, bonus);
  if (game.stepCount > kStepsPerAnimFrame) {
    game.stepCount = 0;
    game.animFrame = 1 - game.animFrame;
  }
  if (padState & PAD_INPUT_8) {
    game.playerX = kStartX;
    game.playerY = kStartY;
  }
  // A blocked move takes both coordinates back: the player never slides along a wall.
  if (CanPass(game.playerX + 16, game.playerY + 16, static_cast<int>(game.playerRadius)) != 1) {
    game.playerX = oldX;
    game.playerY = oldY;
  }
}

void EatDots() {
  for (int i = 0; i < DotsInPlay(); ++i) {
    Dot& dot = game.dots[i];
    if (dot.active != 0 && PlayerTouches(dot.x, dot.y, dot.radius)) {
      game.score += kDotPoints;
      dot.active = 0;
    }
  }
}

void Explode() {
  PlaySoundMem(game.sndExplosion, DX_PLAYTYPE_BACK, 1);
  DrawGraph(game.playerX, game.playerY, game.imgExplosion, 1);
  game.scene = kSceneGameOver;
  ScreenFlip();
  WaitTimer(kExplosionPauseMs);
}

}  // namespace

void PlayScreen() {
  DrawMaze();
  MoveEnemies();  // they chase where the player stands before its move
  DrawDots();
  DrawTexts();
  MovePlayer(GetJoypadInputState(DX_INPUT_KEY_PAD1));
  DrawGraph(game.playerX, game.playerY, game.imgPlayer[game.animFrame][game.playerDir - 1], 1);
  EatDots();
  if (PlayerTouchesEnemy() == 1) Explode();
  if (PlayerTouches(game.keyX, game.keyY, game.keyRadius)) game.keyTaken = 1;
  if (PlayerTouches(game.starX, game.starY, game.starRadius)) game.starReached = 1;
  if (game.starReached == 1) game.scene = kSceneCleared;
}
