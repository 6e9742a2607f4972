// raster.cpp -- pixel grids, blits, outlines and the quarter turns of the media generator's pictures.
#include "raster.h"

#include <stdexcept>

#include "palette.h"

namespace mediagen {

// Case matters: 'b' and 'B' are different colours. An unknown character throws, so a typo in a
// grid stops the run instead of drawing a wrong pixel.
Rgb PaletteColour(char c) {
  using namespace palette;
  switch (c) {
    case '.':
      return kColourKey;
    case 'k':
      return kBlack;
    case 'o':
      return kInk;
    case 'n':
      return kNight;
    case 's':
      return kSlateDeep;
    case 'w':
      return kWhite;
    case 'W':
      return kMist;
    case 'g':
      return kGrey;
    case 'm':
      return kMortar;
    case 'b':
      return kBrick;
    case 'B':
      return kBrickLight;
    case 'Y':
      return kYellowLight;
    case 'y':
      return kYellow;
    case 'a':
      return kAmber;
    case 'u':
      return kRust;
    case 'M':
      return kMouth;
    case 'C':
      return kCyanLight;
    case 'c':
      return kCyan;
    case 't':
      return kTeal;
    case 'P':
      return kPink;
    case 'r':
      return kCrimson;
    case 'e':
      return kWine;
    case 'L':
      return kLeafLight;
    case 'l':
      return kLeaf;
    case 'f':
      return kForest;
    case 'F':
      return kFlame;
    case 'E':
      return kEmber;
    default:
      // The std::string is needed: adding a char to a plain literal would move the pointer instead
      // of appending.
      throw std::invalid_argument(std::string("no palette colour for '") + c + "'");
  }
}

// The first row sets the width. Each row's length is checked before its pixels are read, because
// neither the row index nor At checks bounds.
Image FromGrid(const std::vector<std::string>& rows) {
  if (rows.empty()) throw std::invalid_argument("empty pixel grid");
  Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < image.height; ++y) {
    if (static_cast<int>(rows[y].size()) != image.width) {
      throw std::invalid_argument("pixel grid row " + std::to_string(y) + " has the wrong length: " + rows[y]);
    }
    for (int x = 0; x < image.width; ++x) image.At(x, y) = PaletteColour(rows[y][x]);
  }
  return image;
}

// Clips through Set; a width or height of zero or less draws nothing.
void FillRect(Image& image, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) image.Set(i, j, c);
  }
}

void Blit(Image& dest, const Image& src, int x, int y) { BlitScaled(dest, src, x, y, 1); }

void BlitScaled(Image& dest, const Image& src, int x, int y, int scale) {
  for (int j = 0; j < src.height; ++j) {
    for (int i = 0; i < src.width; ++i) {
      if (src.At(i, j) == kColourKey) continue;
      FillRect(dest, x + i * scale, y + j * scale, scale, scale, src.At(i, j));
    }
  }
}

void Outline(Image& image, Rgb c) {
  // Neighbours are read from this copy. Tested in the picture itself, fresh ring pixels would
  // count as opaque and the ring would spread right and down.
  Image before = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!before.Transparent(x, y)) continue;
      // Only the four straight neighbours count, so corners stay open. Positions outside the
      // picture count as transparent.
      bool touches = !before.Transparent(x - 1, y) || !before.Transparent(x + 1, y) || !before.Transparent(x, y - 1) ||
                     !before.Transparent(x, y + 1);
      if (touches) image.At(x, y) = c;
    }
  }
}

Image MirrorX(const Image& src) {
  Image out(src.width, src.height);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) out.At(src.width - 1 - x, y) = src.At(x, y);
  }
  return out;
}

Image MirrorY(const Image& src) {
  Image out(src.width, src.height);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) out.At(x, src.height - 1 - y) = src.At(x, y);
  }
  return out;
}

// The right edge becomes the top: in a 32 x 32 picture, (31, 10) moves to (10, 0). A right-facing
// sprite thus faces up.
Image RotateLeft(const Image& src) {
  Image out(src.height, src.width);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) out.At(y, src.width - 1 - x) = src.At(x, y);
  }
  return out;
}

// A pixel's centre is at 2x + 1 in half pixels. r2 is the doubled radius, not its square. With cx2
// = cy2 = 32 and r2 = 20, pixel (25, 15) gives 19² + 1² = 362, within 400; (26, 15) gives 442 and
// is outside.
bool InDisc(int x, int y, int cx2, int cy2, int r2) {
  const int dx = 2 * x + 1 - cx2;
  const int dy = 2 * y + 1 - cy2;
  return dx * dx + dy * dy <= r2 * r2;
}

}  // namespace mediagen
