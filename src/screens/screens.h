// screens.h -- the title, the dot-count choice that starts a game, and the two result screens.
#pragma once

void TitleScreen();
void DotCountScreen();
// The dot count that the dot-count screen's arrow at cursorY chooses: 10 at 50, 20 at 100, ... 60 at 300.
int DotCountAt(int cursorY);
void ClearScreen();
void GameOverScreen();
