// enemies.cpp -- the enemies' chase, one step a frame along one axis, and their touch on the player.
#include "actors/actors.h"
#include "actors/contact.h"
#include "maze/maze.h"
#include "platform/kit.h"
#include "shell/game_state.h"

namespace {

constexpr int kStep = 2;
constexpr int kDeadZone = 2;

enum class Way { kLeft, kRight, kUp, kDown };

// Odd enemies close the horizontal distance first, even ones the vertical: they come from different sides.
constexpr Way kOddOrder[] = {Way::kLeft, Way::kRight, Way::kUp, Way::kDown};
constexpr Way kEvenOrder[] = {Way::kUp, Way::kDown, Way::kLeft, Way::kRight};

struct Step {
  int dx = 0;
  int dy = 0;
};

Step StepOf(Way way) {
  switch (way) {
    case Way::kLeft:
      return {-kStep, 0};
    case Way::kRight:
      return {kStep, 0};
    case Way::kUp:
      return {0, -kStep};
    case Way::kDown:
      return {0, kStep};
  }
  return {};
}

// Only toward the player, and not when already within the dead zone on that axis.
bool TowardPlayer(const Enemy& enemy, Way way) {
  switch (way) {
    case Way::kLeft:
      return enemy.x > game.playerX + kDeadZone;
    case Way::kRight:
      return enemy.x < game.playerX - kDeadZone;
    case Way::kUp:
      return enemy.y > game.playerY + kDeadZone;
    case Way::kDown:
      return enemy.y < game.playerY - kDeadZone;
  }
  return false;
}

// The first step the enemy may take, in its order of preference; none when every one is refused. The
// tests always use the 2-px step, also when the enemy will then go 3 px.
Step ChooseStep(int i) {
  const Enemy& enemy = game.enemies[i];
  const int half = static_cast<int>(enemy.radius);
  for (Way way : i % 2 == 1 ? kOddOrder : kEvenOrder) {
    if (!TowardPlayer(enemy, way)) continue;
    const Step step = StepOf(way);
    if (CanPass(enemy.x + 16 + step.dx, enemy.y + 16 + step.dy, half) != 1) continue;
    if (EnemySpotFree(i, enemy.x + step.dx, enemy.y + step.dy) == 0) continue;
    return step;
  }
  return {};
}

}  // namespace

void MoveEnemies() {
  for (int i = 0; i < kEnemyCount; ++i) {
    Enemy& enemy = game.enemies[i];
    if (enemy.inPlay == 0) continue;
    Step step = ChooseStep(i);
    if (game.keyTaken == 1) {
      // Truncation toward zero: 2 px become 3, -2 become -3.
      step.dx = step.dx * 3 / 2;
      step.dy = step.dy * 3 / 2;
    }
    // Stored at once: the enemies after this one see where it went.
    enemy.x += step.dx;
    enemy.y += step.dy;
    DrawGraph(enemy.x, enemy.y, game.altEnemyLook != 0 ? game.imgEnemyAlt : game.imgEnemy, 1);
  }
}

int PlayerTouchesEnemy() {
  for (const Enemy& enemy : game.enemies) {
    if (enemy.inPlay != 0 && PlayerTouches(enemy.x, enemy.y, enemy.radius)) return 1;
  }
  return 0;
}
