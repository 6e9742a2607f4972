// game_state.h -- the one record that holds everything the game knows, and the end-of-game reset.
#pragma once

constexpr int kGridColumns = 20;
constexpr int kGridRows = 15;
constexpr int kCellSize = 32;
constexpr int kEnemyCount = 3;
constexpr int kMaxDots = 60;

// Values of GameState::scene.
constexpr int kSceneTitle = 0;
constexpr int kSceneDotCount = 5;
constexpr int kSceneGameOver = 8;
constexpr int kSceneCleared = 9;
constexpr int kSceneQuit = 10;

struct Enemy {
  int x = 0;
  int y = 0;
  float radius = 0.0f;
  int inPlay = 1;  // 0 when its start region had no free spot: it then never moves, draws or touches
};

struct Dot {
  int active = 0;
  int x = 0;
  int y = 0;
  float radius = 0.0f;
};

// What the last level read says as the format reads it but its author most likely meant otherwise.
struct LevelSlips {
  bool byteOrderMark = false;  // three wall cells at the start of row 0
  bool lfLineEnds = false;     // lines ended by LF alone run together into one
  bool empty = false;          // no byte at all: every cell a wall, which says all there is to say of it
};

// Facings, the values of playerDir.
constexpr int kFacingLeft = 1;
constexpr int kFacingRight = 2;
constexpr int kFacingUp = 3;
constexpr int kFacingDown = 4;

struct GameState {
  // Flow, choices and score.
  int scene = kSceneTitle;
  int level = 0;
  int countCursorY = 50;
  int dotCount = 10;
  int altEnemyLook = 0;
  int score = 150;

  // Player.
  int playerX = 32;
  int playerY = 32;
  float playerRadius = 10.0f;
  int playerDir = kFacingLeft;
  int dashBonus = 0;
  int stepCount = 0;
  int animFrame = 0;

  // Key and star.
  int keyX = 0;
  int keyY = 0;
  float keyRadius = 0.0f;
  int keyTaken = 0;
  int starX = 0;
  int starY = 0;
  float starRadius = 0.0f;
  int starReached = 0;

  // Maze and actors. A zero byte in the grid means no level has been read yet.
  char grid[kGridRows][kGridColumns] = {};
  LevelSlips levelSlips;  // of the level in the grid, for the messages that start a game
  Enemy enemies[kEnemyCount] = {};
  Dot dots[kMaxDots] = {};

  // Handles of the pictures and the sound; -1 draws or plays nothing.
  int imgTitle = -1;
  int imgCountBack = -1;
  int imgMunch[3] = {-1, -1, -1};
  int imgClear = -1;
  int imgGameOver = -1;
  int imgWall = -1;
  int imgKeyWall = -1;
  int imgKeyWallOpen = -1;
  int imgKey = -1;
  int imgStar = -1;
  int imgDot = -1;
  int imgPlayer[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};  // [animFrame][playerDir - 1]
  int imgExplosion = -1;
  int imgEnemy = -1;
  int imgEnemyAlt = -1;
  int sndExplosion = -1;
};

extern GameState game;

// What both result screens do when they return to the title: only these fields start afresh.
void ResetAfterGame();
// How many of the dots are in the game: dotCount, kept within 0 ... kMaxDots.
int DotsInPlay();
