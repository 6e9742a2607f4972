// placement.cpp -- scatters the dots over the floor and puts the enemies at free spots of their quarters.
//
// Every draw that fails its test is drawn again. Before drawing, each placement looks at every spot it
// could draw to find out whether any would be accepted: on a level without one the draws would never
// end, so the dot or enemy is left out of the game instead, and the player is told once.
#include "actors/actors.h"
#include "actors/contact.h"
#include "maze/maze.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace {

constexpr float kDotRadius = 4.0f;
constexpr float kEnemyRadius = 14.0f;

// A dot spot is (column + 2) * 16, (row + 2) * 16 for a spot column of 0 to 36 and a spot row of 0 to 26.
constexpr int kDotSpotColumns = 36;
constexpr int kDotSpotRows = 26;
constexpr int kDotSpotStep = 16;

constexpr StartRegion kStartRegions[kEnemyCount] = {{320, 240, 320, 240}, {320, 0, 320, 240}, {0, 240, 320, 240}};

int DotSpot(int n) { return (n + 2) * kDotSpotStep; }

bool IsFloor(int x, int y) { return game.grid[y / kCellSize][x / kCellSize] == '0'; }

bool AnyDotSpot() {
  for (int column = 0; column <= kDotSpotColumns; ++column) {
    for (int row = 0; row <= kDotSpotRows; ++row) {
      if (IsFloor(DotSpot(column), DotSpot(row))) return true;
    }
  }
  return false;
}

bool EnemySpotAccepted(int i, int x, int y) {
  // The wall test takes the enemy's radius, truncated, as the half-size of its square.
  if (CanPass(x + 16, y + 16, static_cast<int>(game.enemies[i].radius)) != 1) return false;
  return EnemySpotFree(i, x, y) == 1;
}

bool AnyEnemySpot(int i, const StartRegion& region) {
  for (int x = region.x; x <= region.x + region.width; ++x) {
    for (int y = region.y; y <= region.y + region.height; ++y) {
      if (EnemySpotAccepted(i, x, y)) return true;
    }
  }
  return false;
}

}  // namespace

void PlaceDots() {
  const int count = DotsInPlay();
  const bool placeable = AnyDotSpot();
  // An empty level file has been named as such: what follows from it goes without saying.
  if (!placeable && count > 0 && !game.levelSlips.empty) {
    ReportFormatString("level %d has no floor for dots; they are left out", game.level);
  }
  for (int i = 0; i < count; ++i) {
    Dot& dot = game.dots[i];
    dot.radius = kDotRadius;
    if (!placeable) {
      dot.active = 0;
      continue;
    }
    int x, y;
    do {
      x = DotSpot(GetRand(kDotSpotColumns));
      y = DotSpot(GetRand(kDotSpotRows));
    } while (!IsFloor(x, y));
    dot.x = x;
    dot.y = y;
    dot.active = 1;
  }
}

void PlaceEnemies() {
  for (Enemy& enemy : game.enemies) enemy = Enemy{.x = 0, .y = 0, .radius = kEnemyRadius, .inPlay = 1};
  int leftOut = 0;
  for (int i = 0; i < kEnemyCount; ++i) {
    const StartRegion region = EnemyStartRegion(i);
    Enemy& enemy = game.enemies[i];
    if (!AnyEnemySpot(i, region)) {
      enemy.inPlay = 0;
      ++leftOut;
      continue;
    }
    // Both coordinates are stored before the tests; x is drawn before y.
    do {
      enemy.x = GetRand(region.width) + region.x;
      enemy.y = GetRand(region.height) + region.y;
    } while (!EnemySpotAccepted(i, enemy.x, enemy.y));
  }
  if (leftOut > 0 && !game.levelSlips.empty) {
    ReportFormatString("level %d has no free start spot for %d of the %d enemies; they are left out", game.level,
                       leftOut, kEnemyCount);
  }
}

StartRegion EnemyStartRegion(int i) { return kStartRegions[i % kEnemyCount]; }

int EnemySpotFree(int i, int x, int y) {
  for (int j = 0; j < kEnemyCount; ++j) {
    const Enemy& other = game.enemies[j];
    if (j == i || other.inPlay == 0) continue;
    if (CirclesOverlap(x, y, kEnemyRadius, other.x, other.y, other.radius)) return 0;
  }
  return 1;
}
