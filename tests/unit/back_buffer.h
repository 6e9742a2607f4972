// back_buffer.h -- the tests' look at the back buffer: one pixel, and how many of a colour a rectangle holds.
#pragma once

#include <cstdint>

#include "platform/kit_for_tools.h"

// The back buffer's pixel at (x, y), 0x00RRGGBB.
inline uint32_t PixelAt(int x, int y) { return kit::BackBuffer()[y * kit::kScreenWidth + x]; }

// How many pixels of this colour the rectangle holds.
inline int CountColor(int left, int top, int width, int height, uint32_t color) {
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) count += PixelAt(x, y) == color;
  }
  return count;
}
