// screen_fit.h -- how the 640 x 480 picture fills a window of any size: where it lies, the multiple a
// window starts at, and the nearest-neighbour scaler. Plain rules without state, shared by every backend.
#pragma once

#include <cstdint>

namespace fit {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// Where the picture lies in a window of this size: the largest whole multiple that fits, centred; when
// not even one fits, as large as fits with its proportions kept. Empty for an empty window.
Rect PicturePlace(int windowWidth, int windowHeight);

// The multiple a window starts at: the largest whose window (the picture and the frame around it) fits
// the usable area of the display, and 1 when none does.
int StartingScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight);

// Draws rows [firstRow, endRow) of the picture (pixels 0x00RRGGBB, 640 a row) into dest, a buffer of
// width x height pixels with rows pitchBytes apart, at place, by the nearest source pixel. Each
// destination row comes from one source row, so a row is built once and copied to the others of its
// multiple.
void ScaleRows(const uint32_t* picture, int firstRow, int endRow, uint32_t* dest, int pitchBytes, const Rect& place);
// ScaleRows of the whole picture, and the rest of dest (outside place) filled black.
void ScaleAll(const uint32_t* picture, uint32_t* dest, int pitchBytes, int width, int height, const Rect& place);

// The destination rows [first, end) that source rows [firstRow, endRow) cover at place.
void CoveredRows(const Rect& place, int firstRow, int endRow, int& first, int& end);

}  // namespace fit
