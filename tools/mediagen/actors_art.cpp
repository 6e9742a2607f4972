// actors_art.cpp -- the hero, the enemies and the explosion, drawn from circles and wedges so that every
// facing is lit the same way (light from the top left).
#include "palette.h"
#include "sprites.h"

namespace mediagen {
namespace {

using namespace palette;

// Offsets from the picture's centre, in half pixels: the centre of pixel x of a 32-px picture is at
// 2x + 1 - 32, which keeps discs centred between pixels exact in integers.
struct HalfPixel {
  int dx;
  int dy;
};

HalfPixel FromCentre(int x, int y, int size) { return {2 * x + 1 - size, 2 * y + 1 - size}; }

int Square(int v) { return v * v; }

// The offsets turned so that +forward points the way the hero faces and -side is its top side.
struct FacingFrame {
  int forward;
  int side;
};

FacingFrame Turn(HalfPixel p, Facing facing) {
  switch (facing) {
    case Facing::kRight:
      return {p.dx, p.dy};
    case Facing::kLeft:
      return {-p.dx, p.dy};
    case Facing::kUp:
      return {-p.dy, p.dx};
    case Facing::kDown:
      return {p.dy, p.dx};
  }
  return {p.dx, p.dy};
}

// Three tones lit from the top left: a highlight near the top left, a shade on the lower-right rim.
Rgb Lit(HalfPixel p, int radius2, Rgb light, Rgb base, Rgb shade) {
  const int highlight = Square(p.dx + radius2 * 4 / 10) + Square(p.dy + radius2 * 4 / 10);
  if (highlight <= Square(radius2 * 3 / 10)) return light;
  const int rim = Square(p.dx + radius2 / 5) + Square(p.dy + radius2 / 5);
  if (rim > Square(radius2 - 2)) return shade;
  return base;
}

Image ChompingDisc(int size, int diameter, Facing facing, bool mouthOpen) {
  const int r2 = diameter;  // the radius in half pixels
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      HalfPixel p = FromCentre(x, y, size);
      if (Square(p.dx) + Square(p.dy) > Square(r2)) continue;
      FacingFrame f = Turn(p, facing);
      const int side = f.side < 0 ? -f.side : f.side;
      // Open: a wedge of about 80 degrees from just behind the centre; closed: a slit.
      const bool inMouth = mouthOpen ? side * 100 < (f.forward + 2) * 84 : side * 100 < (f.forward - 6) * 14;
      if (inMouth && mouthOpen) continue;
      image.At(x, y) = inMouth ? kInk : Lit(p, r2, kYellowLight, kYellow, kAmber);
    }
  }
  // An outline inside the disc: every body pixel next to a pixel that is not body.
  Image body = image;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (body.Transparent(x, y)) continue;
      if (body.Transparent(x - 1, y) || body.Transparent(x + 1, y) || body.Transparent(x, y - 1) ||
          body.Transparent(x, y + 1)) {
        image.At(x, y) = kInk;
      }
    }
  }
  // The eye: above the mouth and a little forward of the centre.
  const int eyeForward = diameter / 8 + 1;
  const int eyeSide = -diameter / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      FacingFrame f = Turn(FromCentre(x, y, size), facing);
      if (Square(f.forward - eyeForward) + Square(f.side - eyeSide) <= 10) image.At(x, y) = kInk;
    }
  }
  return image;
}

}  // namespace

Image Hero(Facing facing, bool mouthOpen) { return ChompingDisc(32, 24, facing, mouthOpen); }

Image MunchHero(bool mouthOpen) { return ChompingDisc(32, 28, Facing::kRight, mouthOpen); }

Image MunchTrail() {
  // Drawn over each place the hero has left: black where the hero was, so that it wipes the hero off the
  // black screen, with a crumb line at mouth height and two sparkles. Its pattern repeats every 30 px,
  // the animation's stride, so the next place continues it.
  Image image(32, 32, kBlack);
  for (int x = 0; x < 32; ++x) {
    if (x % 6 < 3) image.At(x, 16) = kAmber;
  }
  for (int cx : {7, 22}) {
    image.At(cx, 15) = kYellowLight;
    image.At(cx, 16) = kWhite;
    image.At(cx, 17) = kYellowLight;
    image.At(cx - 1, 16) = kYellowLight;
    image.At(cx + 1, 16) = kYellowLight;
    image.At(cx, 13) = kYellow;
    image.At(cx, 19) = kYellow;
  }
  return image;
}

Image Enemy() {
  // A spiky crimson ball looking left: a body disc 24 px across and eight spikes reaching 28 px across
  // (pixels 2 to 29), about the circle the game tests for touches.
  const int size = 32;
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      HalfPixel p = FromCentre(x, y, size);
      const int d2 = Square(p.dx) + Square(p.dy);
      const int adx = p.dx < 0 ? -p.dx : p.dx;
      const int ady = p.dy < 0 ? -p.dy : p.dy;
      // Spikes along the axes and the diagonals, narrowing outward.
      const bool axisSpike = (adx <= 3 && ady <= 28 && ady >= 20) || (ady <= 3 && adx <= 28 && adx >= 20);
      const int diag = adx > ady ? adx - ady : ady - adx;
      const bool diagSpike = diag <= 3 && adx + ady <= 38 && d2 > Square(22);
      const bool inBody = d2 <= Square(24);
      if (!inBody && !axisSpike && !diagSpike) continue;
      image.At(x, y) = inBody ? Lit(p, 24, kPink, kCrimson, kWine) : kWine;
    }
  }
  Outline(image, kInk);
  // Eyes looking left, under angry brows.
  // clang-format off
  const char* face[] = {
      "oo.....oo.",
      ".oo...oo..",
      "wwww.wwww.",
      "owwwoowwww",
      "oowwoooww.",
      "wwww.wwww.",
  };
  // clang-format on
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 10; ++col) {
      char c = face[row][col];
      if (c != '.') image.At(10 + col, 10 + row) = PaletteColour(c);
    }
  }
  // A jagged grin.
  // clang-format off
  const char* mouth[] = {
      "oooooooo",
      "owowowoo",
      ".oooooo.",
  };
  // clang-format on
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 8; ++col) {
      char c = mouth[row][col];
      if (c != '.') image.At(10 + col, 19 + row) = PaletteColour(c);
    }
  }
  return image;
}

Image EnemyAlt() {
  // A green ghost: a dome with a wavy hem, 28 px across like the spiky enemy.
  const int size = 32;
  Image image(size, size);
  for (int y = 2; y < 30; ++y) {
    for (int x = 2; x < 30; ++x) {
      HalfPixel p = FromCentre(x, y, size);
      bool inside = y < 16 ? Square(p.dx) + Square(p.dy) <= Square(28) : true;
      // The hem: three rounded scallops along the bottom rows.
      if (y >= 26) inside = inside && ((x - 2) % 10 >= 2 && (x - 2) % 10 <= 7 ? y <= 29 : y <= 26);
      if (!inside) continue;
      image.At(x, y) = Lit(p, 28, kLeafLight, kLeaf, kForest);
    }
  }
  Outline(image, kInk);
  // clang-format off
  const char* face[] = {
      ".ww...ww.",
      "wwww.wwww",
      "wwoo.wwoo",
      "wwoo.wwoo",
      ".ww...ww.",
  };
  // clang-format on
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 9; ++col) {
      char c = face[row][col];
      if (c != '.') image.At(11 + col, 11 + row) = PaletteColour(c);
    }
  }
  image.At(14, 19) = kInk;
  image.At(15, 20) = kInk;
  image.At(16, 20) = kInk;
  image.At(17, 19) = kInk;
  return image;
}

Image Explosion() {
  // A sixteen-ray burst over the whole picture, so that it hides the hero's body (pixels 4 to 27).
  const int size = 32;
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      HalfPixel p = FromCentre(x, y, size);
      const int d2 = Square(p.dx) + Square(p.dy);
      const int adx = p.dx < 0 ? -p.dx : p.dx;
      const int ady = p.dy < 0 ? -p.dy : p.dy;
      const int diag = adx > ady ? adx - ady : ady - adx;
      // Rays: along the axes, the diagonals, and in between (where one offset is twice the other).
      const bool ray = adx <= 4 || ady <= 4 || diag <= 4 || (adx > 2 * ady - 6 && adx < 2 * ady + 6) ||
                       (ady > 2 * adx - 6 && ady < 2 * adx + 6);
      const int reach = ray ? 32 : 24;
      if (d2 > Square(reach)) continue;
      Rgb c = d2 <= Square(8)    ? kWhite
              : d2 <= Square(14) ? kYellowLight
              : d2 <= Square(19) ? kYellow
              : d2 <= Square(24) ? kFlame
                                 : kEmber;
      image.At(x, y) = c;
    }
  }
  return image;
}

}  // namespace mediagen

namespace mediagen {

Image HeroIcon(int size) { return ChompingDisc(size, size - size / 16, Facing::kRight, true); }

}  // namespace mediagen
