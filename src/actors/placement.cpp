// placement.cpp -- to be written.
#include "actors/actors.h"
void PlaceDots() {}
void PlaceEnemies() {}
int EnemySpotFree(int, int, int) { return 1; }
