// web_games.h -- the game the page asks an instance of the module for: played on the game's own levels or
// on one of the player's, or watched from a recording. web_exports.cpp holds the page's side.
#pragma once

namespace web {

// Plays the game the page asked for before it started (the title on the game's own levels, if it asked
// for none), tells the page when it has ended, and returns its status.
int RunGame();

}  // namespace web
