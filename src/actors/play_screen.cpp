// play_screen.cpp -- to be written.
#include "actors/actors.h"
void PlayScreen() {}
