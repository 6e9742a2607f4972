// title_screen.cpp -- to be written.
#include "screens/screens.h"
void TitleScreen() {}
