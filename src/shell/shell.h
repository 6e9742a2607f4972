// shell.h -- what of the game's start-up a tool, a benchmark or a platform repeats: the pictures loaded as the
// game loads them, and the state a fresh start finds.
#pragma once

// Loads every picture of the game into its handle in the game state, as start-up does.
void LoadPictures();
// Puts everything the game knows back as the program's start finds it, for a process that runs WinMain
// again (the page starts another game, or a watched one, without reloading).
void ResetGame();
