// screens_art.h -- the four large pictures: the title, the two result screens and the background of the
// dot-count screen. Each leaves dark room where the game writes its red texts.
#pragma once

#include "raster.h"

namespace mediagen {

Image TitlePicture();     // 640 x 480
Image ClearPicture();     // 640 x 480
Image GameOverPicture();  // 640 x 480
// Drawn at (120, 20): 500 x 420, so that it stays inside the window and clear of the texts at x < 120
// and of the line at y = 450.
Image CountBackground();

}  // namespace mediagen
