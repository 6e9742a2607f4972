// sprites.h -- the game's small pictures: the hero, the enemies, the maze cells, the pick-ups and the
// start animation.
#pragma once

#include "raster.h"

namespace mediagen {

enum class Facing { kLeft, kRight, kUp, kDown };

// The hero, 32 x 32. Its body is a disc 24 px across, centred in the picture (pixels 4 to 27): that is
// exactly the square the game tests against walls, so pushed against a wall the hero touches it.
Image Hero(Facing facing, bool mouthOpen);
// The hero of the start animation: the same design, 28 px across, chomping to the right.
Image MunchHero(bool mouthOpen);
// What the start animation leaves behind, 32 x 32, drawn over the hero at each place it has left.
Image MunchTrail();

Image Enemy();
Image EnemyAlt();
Image Explosion();

Image BrickWall();
Image KeyWall();
Image KeyWallOpen();
Image Key();
Image Star();
Image Dot();

}  // namespace mediagen

namespace mediagen {

// The program's icon: the hero facing right with its mouth open, drawn for a square of the given size (up
// to 48 px; larger icons are the 32 px one enlarged), under 16 colours.
Image HeroIcon(int size);

}  // namespace mediagen
