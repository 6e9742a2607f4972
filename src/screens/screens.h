// screens.h -- the title, the dot-count choice that starts a game, and the two result screens.
#pragma once

void TitleScreen();
void DotCountScreen();
void ClearScreen();
void GameOverScreen();
