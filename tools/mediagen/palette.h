// palette.h -- the one palette every picture of the game is drawn from, by name and by grid character.
#pragma once

#include "raster.h"

namespace mediagen::palette {

// Ink and neutrals.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kInk{22, 18, 36};  // outlines: darker than anything but the floor
constexpr Rgb kNight{14, 16, 38};
constexpr Rgb kSlateDeep{30, 34, 64};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kMist{196, 204, 224};
constexpr Rgb kGrey{118, 126, 150};

// Bricks: cool and dark, so that the game's red texts read well on the border walls.
constexpr Rgb kMortar{22, 24, 44};
constexpr Rgb kBrick{48, 56, 94};
constexpr Rgb kBrickLight{76, 88, 132};

// The hero, the star and the title letters.
constexpr Rgb kYellowLight{255, 246, 168};
constexpr Rgb kYellow{255, 214, 48};
constexpr Rgb kAmber{226, 150, 24};
constexpr Rgb kRust{150, 70, 18};
constexpr Rgb kMouth{92, 22, 30};

// The key and its walls.
constexpr Rgb kCyanLight{176, 242, 255};
constexpr Rgb kCyan{60, 198, 232};
constexpr Rgb kTeal{22, 104, 146};

// The enemy.
constexpr Rgb kPink{255, 128, 156};
constexpr Rgb kCrimson{214, 40, 74};
constexpr Rgb kWine{120, 18, 48};

// The enemy's other look.
constexpr Rgb kLeafLight{184, 244, 138};
constexpr Rgb kLeaf{86, 196, 84};
constexpr Rgb kForest{28, 108, 62};

// Fire.
constexpr Rgb kFlame{238, 84, 30};
constexpr Rgb kEmber{170, 36, 24};

}  // namespace mediagen::palette
