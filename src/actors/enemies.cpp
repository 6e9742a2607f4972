// enemies.cpp -- to be written.
#include "actors/actors.h"
void MoveEnemies() {}
int PlayerTouchesEnemy() { return 0; }
