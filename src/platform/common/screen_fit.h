// screen_fit.h -- how the 640 x 480 picture fills a window of any size: where it lies, where and at what
// multiple a window opens on its monitor, and the nearest-neighbour scaler. Plain rules without state,
// shared by every backend.
#pragma once

#include <cstdint>
#include <vector>

namespace screen_fit {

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

// A monitor as a backend reads it, in the desktop's pixels: its whole area (what fullscreen covers), and
// the part of it that windows may use (without the panels the desktop keeps clear).
struct Monitor {
  Rect area;
  Rect usable;
};
// Which of the monitors (their areas) a window belongs on: the one holding the point (the pointer when
// the window opens, the window's centre when it goes fullscreen), else the primary one. -1 when there are
// none.
int MonitorAt(const std::vector<Rect>& monitors, int primary, int x, int y);
// What two rectangles share; empty (no width or height) when they share nothing.
Rect Intersection(const Rect& a, const Rect& b);
// Where a window opens on the monitor: its client area is the picture at the player's multiple
// (requestedScale), or else at the largest that fits the usable area with a frame of frameWidth x
// frameHeight around it, or smaller than the picture (its proportions kept) when even that does not fit;
// the window, frame included, is centred on the usable area, but its top-left
// corner never lies outside it, so that its title bar can be reached. x and y are that corner (the
// frame's, where the window has one), width and height the client area's size.
Rect OpeningPlace(const Monitor& monitor, int requestedScale, int frameWidth, int frameHeight);
// Where a window opens at place (OpeningPlace's) when windows of the same program are already open with
// their top-left corners at others: moved down and right by step (the height of a title bar) until no
// other corner lies there, so that each earlier window's title bar stays in sight; back at the usable
// area's top-left corner when it would leave the area. place as it is when nothing is in the way.
Rect CascadedPlace(const Rect& place, const std::vector<Rect>& others, const Monitor& monitor, int step, int frameWidth,
                   int frameHeight);

// The monitor a window (its outer rectangle, frame included) is on: the one holding its centre, else the
// one it overlaps most, else the primary one. -1 when there are none.
int MonitorOf(const std::vector<Rect>& monitors, int primary, const Rect& window);
// Whether the monitors changing from before to now (one switched off or unplugged, a new mode) took the
// window's monitor away: its centre lay on a monitor before and lies on none now. A window that the
// player put where no monitor was stays where it is.
bool MonitorGone(const std::vector<Rect>& before, const std::vector<Rect>& now, const Rect& window);
// Where a window whose monitor went away goes on this one: at its own size when that fits the usable
// area with the frame, else at the size a window opens at; centred, its top-left corner inside the usable
// area. window and the result as OpeningPlace's: x and y the frame's corner, width and height the client
// area's size.
Rect PlaceOn(const Monitor& monitor, const Rect& window, int frameWidth, int frameHeight);

// Draws rows [firstRow, endRow) of the picture (pixels 0x00RRGGBB, 640 a row) into dest, a buffer of
// width x height pixels with rows pitchBytes apart, at place, by the nearest source pixel. Each
// destination row comes from one source row, so a row is built once and copied to the others of its
// multiple.
void ScaleRows(const uint32_t* picture, int firstRow, int endRow, uint32_t* dest, int pitchBytes, const Rect& place);
// ScaleRows of the whole picture, and the rest of dest (outside place) filled black.
void ScaleAll(const uint32_t* picture, uint32_t* dest, int pitchBytes, int width, int height, const Rect& place);

// The destination rows [first, end) that source rows [firstRow, endRow) cover at place.
void CoveredRows(const Rect& place, int firstRow, int endRow, int& first, int& end);

}  // namespace screen_fit
