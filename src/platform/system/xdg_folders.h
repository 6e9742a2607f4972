// xdg_folders.h -- the player's base folders as the XDG base directory rules name them: where the game
// looks for the player's own settings (a controller layout file).
#pragma once

#include <string>

namespace xdg_folders {

// $XDG_CONFIG_HOME, else ~/.config. A variable that is not an absolute path is ignored, as the rules ask;
// empty when neither it nor HOME names one.
std::string ConfigHome();

}  // namespace xdg_folders
