// contact.h -- the contact circles behind every touch test: player with dot, enemy, key or star, and
// enemy with enemy.
#pragma once

#include "shell/game_state.h"

// An object at (x, y) with radius r is the circle of radius r centred at (x + r, y + r). Two circles
// touch when their centres are strictly closer than the sum of the radii; positions and radii are whole
// numbers, so the float arithmetic is exact.
inline bool CirclesOverlap(int x1, int y1, float r1, int x2, int y2, float r2) {
  const float dx = (static_cast<float>(x1) + r1) - (static_cast<float>(x2) + r2);
  const float dy = (static_cast<float>(y1) + r1) - (static_cast<float>(y2) + r2);
  const float reach = r1 + r2;
  return dx * dx + dy * dy < reach * reach;
}

// Whether the player, where it stands now, touches the circle of an object at (x, y).
inline bool PlayerTouches(int x, int y, float radius) {
  return CirclesOverlap(game.playerX, game.playerY, game.playerRadius, x, y, radius);
}
