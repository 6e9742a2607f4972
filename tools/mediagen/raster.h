// raster.h -- a small RGB picture with the drawing operations the media generator needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Pixels of this colour are left undrawn by the game.
constexpr Rgb kColourKey{128, 0, 128};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // rows top to bottom

  Image() = default;
  Image(int w, int h, Rgb fill = kColourKey) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) At(x, y) = c;
  }
  bool Transparent(int x, int y) const { return !Inside(x, y) || At(x, y) == kColourKey; }
};

// Maps the characters of a pixel grid to colours; '.' is always the colour key.
Rgb PaletteColour(char c);

// Builds a picture from rows of palette characters (all rows the same length).
Image FromGrid(const std::vector<std::string>& rows);

void FillRect(Image& image, int x, int y, int w, int h, Rgb c);
// Copies every pixel of src that is not the colour key, top-left at (x, y), clipped.
void Blit(Image& dest, const Image& src, int x, int y);
// Blit with every pixel of src scaled up to a scale x scale block.
void BlitScaled(Image& dest, const Image& src, int x, int y, int scale);
// Draws a one-pixel ring of colour c around every opaque region of the picture, inside its bounds.
void Outline(Image& image, Rgb c);

Image MirrorX(const Image& src);
Image MirrorY(const Image& src);
// Turns the picture a quarter turn counter-clockwise (square pictures).
Image RotateLeft(const Image& src);

// Doubled-coordinate disc test: is the centre of pixel (x, y) within radius r of (cx, cy)? Every value
// is in half pixels so that discs centred between pixels stay exact in integers.
bool InDisc(int x, int y, int cx2, int cy2, int r2);

}  // namespace mediagen
