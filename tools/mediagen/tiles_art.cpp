// tiles_art.cpp -- the maze cells and the pick-ups: bricks, key walls open and closed, the key, the star
// and the dot.
#include "palette.h"
#include "sprites.h"

namespace mediagen {
namespace {

using namespace palette;

// Bricks 16 x 8 in courses shifted by half a brick, with mortar on each brick's bottom and right edge so
// that neighbouring cells continue the pattern.
Image Bricks(Rgb mortar, Rgb face, Rgb light) {
  Image image(32, 32);
  for (int y = 0; y < 32; ++y) {
    const int course = y / 8;
    const int row = y % 8;
    for (int x = 0; x < 32; ++x) {
      const int column = (x + (course % 2) * 8) % 16;
      Rgb c = face;
      if (row == 7 || column == 15) {
        c = mortar;
      } else if (row == 0 || column == 0) {
        c = light;
      } else if ((x * 7 + y * 13 + course * 5) % 23 == 0) {
        c = light;  // a few grains in the stone
      }
      image.At(x, y) = c;
    }
  }
  return image;
}

}  // namespace

Image BrickWall() { return Bricks(kMortar, kBrick, kBrickLight); }

Image KeyWall() {
  // A cyan door plate with a keyhole, framed in ink so that it stands out from the bricks.
  Image image(32, 32, kTeal);
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 32; ++j) {
      const bool edge = i == 0 || j == 0 || i == 31 || j == 31;
      const bool frame = i <= 2 || j <= 2 || i >= 29 || j >= 29;
      if (edge) {
        image.At(i, j) = kInk;
      } else if (frame) {
        image.At(i, j) = (i <= 2 || j <= 2) ? kCyanLight : kCyan;
      } else if ((i + j) % 6 == 0) {
        image.At(i, j) = kCyan;  // diagonal grating
      }
    }
  }
  // clang-format off
  const char* lock[] = {
      "..oooooooooo..",
      ".oCCCCCCCCCCo.",
      "oCCCCCooCCCCco",
      "oCCCCooooCCCco",
      "oCCCCooooCCCco",
      "oCCCCCooCCCCco",
      "oCCCCCooCCCCco",
      "oCCCCooooCCCco",
      "oCCCCCCCCCCCco",
      ".occcccccccco.",
      "..oooooooooo..",
  };
  // clang-format on
  for (int row = 0; row < 11; ++row) {
    for (int col = 0; col < 14; ++col) {
      if (lock[row][col] != '.') image.At(9 + col, 10 + row) = PaletteColour(lock[row][col]);
    }
  }
  return image;
}

Image KeyWallOpen() {
  // The door gone: only its corner posts stay, so the floor shows through where one can pass.
  Image image(32, 32);
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 32; ++j) {
      const bool nearCorner = (i < 6 || i > 25) && (j < 6 || j > 25);
      const bool rim = i <= 1 || j <= 1 || i >= 30 || j >= 30;
      if (nearCorner && rim)
        image.At(i, j) = kCyan;
      else if (rim && (i + j) % 4 == 0)
        image.At(i, j) = kTeal;
    }
  }
  return image;
}

Image Key() {
  // clang-format off
  return FromGrid({
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      ".....oooooo.....................",
      "....oCCCCCCo....................",
      "...oCccccccCo...................",
      "..oCccccccccCo..................",
      ".oCccccttccccCo.................",
      "oCcccctooCccccCoooooooooooooo...",
      "oCcccto..oCccccCCCCCCCCCCCCCCo..",
      "oCccto....oCccccccccccccccccto..",
      "oCccto....oCccccccccccccccccto..",
      "oCcccCo..oCcccctttttcccttcccto..",
      "oCccccCooCcccctoooooCctooCccto..",
      ".oCccccCCccccto....oCctooCccto..",
      "..oCccccccccto.....oCctooCccto..",
      "...oCccccccto......oCttooCttto..",
      "....oCttttto........ooo..oooo...",
      ".....oooooo.....................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
      "................................",
  });
  // clang-format on
}

Image Star() {
  // clang-format off
  return FromGrid({
      "................................",
      "...............o................",
      "..............oYo...............",
      "..............oYo...............",
      "..............oYo...............",
      ".............oYYyo..............",
      ".............oYYyo..............",
      "............oYYYyyo.............",
      "............oYYYyyo.............",
      "............oYYYyyo.............",
      "...........oYYYYyyyo............",
      "..ooooooooooYYYYyyyoooooooooo...",
      ".oYYYYYYYYYYYYYYyyyyyyyyyyyyao..",
      "..ooYYYYYYYYYYYYyyyyyyyyyyaaoo..",
      "....oYYYYYYYYYYwwyyyyyyyaaao....",
      ".....oYYYYYYYYwwwwyyyyyaaao.....",
      "......oYYYYYYYwwwwyyyyaaao......",
      ".......ooYYYYYYwwyyyyaaoo.......",
      ".........oYYYYYyyyyyaao.........",
      "........oYYYYYyyyyyyaaao........",
      "........oYYYYyyyyyyyyaao........",
      "........oYYYyyyyaayyyaao........",
      "........oYYyyyyaaaayyyao........",
      ".......oYYyyyaaoaaaayyaao.......",
      ".......oYyyyaao.oaaaayyao.......",
      ".......oYyyaoo...ooaaayao.......",
      "......oYyaoo.......ooaayao......",
      "......oYoo...........ooaao......",
      ".......o...............oo.......",
      "................................",
      "................................",
      "................................",
  });
  // clang-format on
}

Image Dot() {
  // clang-format off
  return FromGrid({
      "..oooo..",
      ".oWwwWo.",
      "oWwwwWgo",
      "oWwwWWgo",
      "oWWWWggo",
      "oWWWggWo",
      ".oggggo.",
      "..oooo..",
  });
  // clang-format on
}

}  // namespace mediagen
