// xdg_folders.h -- the player's base folders as the XDG base directory rules name them: where the game
// looks for the player's settings and keeps what it caches, and where other programs' files that the game
// watches lie.
#pragma once

#include <string>

namespace xdg {

// $XDG_CONFIG_HOME, else ~/.config; $XDG_CACHE_HOME, else ~/.cache; $XDG_DATA_HOME, else ~/.local/share.
// A variable that is not an absolute path is ignored, as the rules ask; empty when neither it nor HOME
// names one.
std::string ConfigHome();
std::string CacheHome();
std::string DataHome();

}  // namespace xdg
