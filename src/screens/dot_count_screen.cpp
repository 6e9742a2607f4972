// dot_count_screen.cpp -- to be written.
#include "screens/screens.h"
void DotCountScreen() {}
