// web_games.h -- the games the page asks for one after another without reloading: played on the game's
// own levels or on one of the player's, or watched from a recording. web_exports.cpp holds the page's
// side; the entry and the backend ask here.
#pragma once

namespace web {

// Plays the games the page asks for, the first one as the page opens, until the page is left; the
// status of the last.
int RunGames();
// True while the page has asked for another game: the one running ends as if its window had closed.
bool GameEndAsked();

}  // namespace web
