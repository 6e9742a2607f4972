// dot_count_screen.cpp -- the choice of 10 to 60 dots, and the start of a game: the start animation, the
// level read into the grid, the dots and enemies placed.
#include <cstdio>

#include "actors/actors.h"
#include "maze/maze.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/media_files.h"

namespace {

constexpr int kCursorTop = 50;
constexpr int kCursorBottom = 300;
constexpr int kCursorStep = 50;
constexpr int kCursorWaitMs = 200;  // holding a direction moves the arrow one place per wait

void DrawCounts() {
  DrawGraph(120, 20, game.imgCountBack, 1);
  for (int count = 10; count <= 60; count += 10) DrawFormatString(100, 5 * count, GetColor(255, 0, 0), "%d", count);
}

void MoveCursor(int padState) {
  if (padState & PAD_INPUT_DOWN) {
    WaitTimer(kCursorWaitMs);
    game.countCursorY += kCursorStep;
    if (game.countCursorY > kCursorBottom) game.countCursorY = kCursorTop;
  }
  if (padState & PAD_INPUT_UP) {
    WaitTimer(kCursorWaitMs);
    game.countCursorY -= kCursorStep;
    if (game.countCursorY < kCursorTop) game.countCursorY = kCursorBottom;
  }
}

// The chomping character crosses the screen, leaving its trail behind; no input is read meanwhile.
void PlayStartAnimation() {
  ClearDrawScreen();
  int step = 0;
  for (int x = 0; x < 510; x += 30, ++step) {
    DrawGraph(x, 300, game.imgMunch[step % 2], 1);
    WaitTimer(100);
    ScreenFlip();
    DrawGraph(x, 300, game.imgMunch[2], 1);
  }
}

// A level file that cannot be opened leaves the maze of the game before (or none at all) in place.
void ReadLevelFile() {
  char path[32];
  std::snprintf(path, sizeof path, kLevelFileFormat, game.level);
  const int handle = FileRead_open(path, 0);
  if (handle != 0) {
    LoadLevel(handle);
    if (game.levelSlips.empty) ReportFormatString("%s is empty: every cell is a wall", path);
    if (game.levelSlips.byteOrderMark) {
      ReportFormatString("%s starts with a byte-order mark, read as three wall cells; save it without one", path);
    }
    if (game.levelSlips.lfLineEnds) {
      ReportFormatString("%s has lines that end in LF alone, read as one line; save it with CR LF", path);
    }
  } else {
    // The kit has said which file it could not open, and why.
    ReportFormatString("level %d is played on the maze already loaded", game.level);
  }
}

void StartGame() {
  PlayStartAnimation();
  game.scene = game.level;
  ReadLevelFile();
  game.dotCount = DotCountAt(game.countCursorY);
  PlaceDots();
  PlaceEnemies();
  // The player starts at (32, 32) whatever the level says; a player who cannot move deserves to know why
  // (an empty level file has been named as such: what follows from it goes without saying).
  if (CanPass(32 + 16, 32 + 16, static_cast<int>(game.playerRadius)) != 1 && !game.levelSlips.empty) {
    ReportFormatString("level %d has a wall at the start (column 1, row 1); the player cannot move", game.level);
  }
}

}  // namespace

int DotCountAt(int cursorY) { return cursorY / kCursorStep * 10; }

void DotCountScreen() {
  const int padState = GetJoypadInputState(DX_INPUT_KEY_PAD1);
  SetFontSize(18);
  DrawCounts();
  MoveCursor(padState);
  DrawFormatString(80, game.countCursorY, GetColor(255, 0, 0), "→");
  DrawFormatString(80, 450, GetColor(255, 0, 0), "スペースで決定");
  if (padState & PAD_INPUT_9) game.scene = kSceneQuit;
  // Decide wins over quit in the same frame.
  if (padState & PAD_INPUT_10) StartGame();
}
