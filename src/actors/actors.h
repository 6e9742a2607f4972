// actors.h -- placing the dots and enemies, the enemies' chase, and one frame of play.
#pragma once

// Scatters dotCount dots over floor cells.
void PlaceDots();
// Puts the three enemies at random free spots of their start regions.
void PlaceEnemies();
// Where enemy i may start: its top-left pixel lies in this rectangle, edges included. Each enemy has a
// quarter of the window of its own, never the player's top-left one.
struct StartRegion {
  int x;
  int y;
  int width;
  int height;
};
StartRegion EnemyStartRegion(int i);
// 1 when enemy i standing at (x, y) would overlap no other enemy.
int EnemySpotFree(int i, int x, int y);
// Moves each enemy one step toward the player and draws it.
void MoveEnemies();
// 1 when the player touches any enemy.
int PlayerTouchesEnemy();
// One frame of play.
void PlayScreen();
