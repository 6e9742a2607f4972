// shell.h -- what of the game's start-up a tool or a benchmark repeats to draw as the game draws.
#pragma once

// Loads every picture of the game into its handle in the game state, as start-up does.
void LoadPictures();
