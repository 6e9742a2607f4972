// result_screens.cpp -- to be written.
#include "screens/screens.h"
void ClearScreen() {}
void GameOverScreen() {}
