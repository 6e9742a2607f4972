// level_fuzzer.cpp -- libFuzzer target: any bytes as a level file, read through FileRead_* into the grid,
// then a game started on it (dots and enemies placed) and a few frames played.
//
// Besides crashes and hangs it checks what the rest of the game relies on: every cell a digit, every dot
// on floor, every enemy clear of walls and of the others, and a player who never walks into a wall.
#include <cstdint>

#include "actors/actors.h"
#include "actors/contact.h"
#include "fuzz_support.h"
#include "maze/maze.h"
#include "shell/game_state.h"

namespace {

constexpr int kFramesPlayed = 10;

void CheckGrid() {
  for (const auto& row : game.grid) {
    for (char cell : row) FUZZ_CHECK(cell >= '0' && cell <= '9');
  }
}

// Enemies start at least 28 px apart (centre to centre); a 3-px step tested as a 2-px one may bring
// them one pixel closer, never more. Left-out enemies take no part.
void CheckEnemies(float closest) {
  for (int i = 0; i < kEnemyCount; ++i) {
    for (int j = i + 1; j < kEnemyCount; ++j) {
      const Enemy& a = game.enemies[i];
      const Enemy& b = game.enemies[j];
      if (a.inPlay && b.inPlay) FUZZ_CHECK(!CirclesOverlap(a.x, a.y, closest / 2, b.x, b.y, closest / 2));
    }
  }
}

void CheckPlacement() {
  for (int i = 0; i < game.dotCount; ++i) {
    const Dot& dot = game.dots[i];
    if (dot.active) FUZZ_CHECK(game.grid[dot.y / kCellSize][dot.x / kCellSize] == '0');
  }
  for (const Enemy& enemy : game.enemies) {
    if (enemy.inPlay) FUZZ_CHECK(CanPass(enemy.x + 16, enemy.y + 16, 14) == 1);
  }
  CheckEnemies(28.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorb_fuzz::SilenceGameMessages();
  zorb_fuzz::StartKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zorb_fuzz::WriteInputFile("level.txt", data, size);
  game = GameState{};
  game.level = 1;
  game.scene = 1;
  game.dotCount = 60;
  const int handle = FileRead_open(path.c_str(), 0);
  FUZZ_CHECK(handle != 0);
  LoadLevel(handle);
  FUZZ_CHECK(FileRead_close(handle) == -1);  // the loader closed it
  CheckGrid();
  PlaceDots();
  PlaceEnemies();
  CheckPlacement();

  // The first byte chooses the keys held: every direction, the dash and back-to-start appear.
  static constexpr int kKeys[] = {KEY_INPUT_RIGHT, KEY_INPUT_DOWN, KEY_INPUT_LEFT,  KEY_INPUT_UP,
                                  KEY_INPUT_D,     KEY_INPUT_W,    KEY_INPUT_RIGHT, KEY_INPUT_DOWN};
  const unsigned choice = size > 0 ? data[0] : 0;
  std::vector<int> held;
  for (int bit = 0; bit < 8; ++bit) {
    if (choice & (1u << bit)) held.push_back(kKeys[bit]);
  }
  headless::Script script;
  script.changes.push_back({.atMicros = headless::NowMicros(), .keys = held});
  headless::SetScript(script);
  bool moved = false;
  for (int frame = 0; frame < kFramesPlayed && game.scene >= 1 && game.scene <= 4; ++frame) {
    const int x = game.playerX, y = game.playerY;
    ClearDrawScreen();
    PlayScreen();
    ScreenFlip();
    moved = moved || x != game.playerX || y != game.playerY;
    // A level may wall in the start; once the player has moved, it stands only where it may.
    if (moved) FUZZ_CHECK(CanPass(game.playerX + 16, game.playerY + 16, 10) == 1);
    CheckEnemies(27.0f);
  }
  return 0;
}
