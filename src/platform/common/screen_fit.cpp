// screen_fit.cpp -- the picture's place in a window, the starting multiple, and the scaler.
#include "platform/common/screen_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace screen_fit {
namespace {

uint32_t* RowAt(uint32_t* dest, int pitchBytes, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dest) + static_cast<size_t>(y) * pitchBytes);
}

// The first destination row (from the place's top) that source row r falls on: ceil(r * height / 480).
int FirstRowOf(int r, int height) {
  return static_cast<int>((static_cast<int64_t>(r) * height + kPictureHeight - 1) / kPictureHeight);
}

// One source row stretched to width pixels. Whole multiples, the usual case, repeat each pixel; any other
// width steps through the source without a division per pixel.
void BuildRow(const uint32_t* in, uint32_t* out, int width) {
  if (width == kPictureWidth) {
    std::memcpy(out, in, kPictureWidth * sizeof(uint32_t));
  } else if (width == 2 * kPictureWidth) {
    for (int x = 0; x < kPictureWidth; ++x) out[2 * x] = out[2 * x + 1] = in[x];
  } else if (width % kPictureWidth == 0) {
    const int k = width / kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) std::fill_n(out + x * k, k, in[x]);
  } else {
    int source = 0, rest = 0;
    for (int x = 0; x < width; ++x) {
      out[x] = in[source];
      for (rest += kPictureWidth; rest >= width; rest -= width) ++source;
    }
  }
}

// A window of this client area (with its frame) centred on the usable area, its top-left corner inside it.
Rect CentredOn(const Rect& usable, int width, int height, int frameWidth, int frameHeight) {
  const int x = usable.x + (usable.width - width - frameWidth) / 2;
  const int y = usable.y + (usable.height - height - frameHeight) / 2;
  return Rect{std::max(x, usable.x), std::max(y, usable.y), width, height};
}

const Rect& UsableArea(const Monitor& monitor) {
  return monitor.usable.width > 0 && monitor.usable.height > 0 ? monitor.usable : monitor.area;
}

bool Holds(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

bool AnyHolds(const std::vector<Rect>& monitors, int x, int y) {
  return std::any_of(monitors.begin(), monitors.end(), [&](const Rect& m) { return Holds(m, x, y); });
}

}  // namespace

Rect PicturePlace(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return Rect{};
  const int multiple = std::min(windowWidth / kPictureWidth, windowHeight / kPictureHeight);
  int width = multiple * kPictureWidth, height = multiple * kPictureHeight;
  if (multiple == 0) {
    // Too small for the picture itself: the side that runs out first decides.
    if (static_cast<int64_t>(windowWidth) * kPictureHeight <= static_cast<int64_t>(windowHeight) * kPictureWidth) {
      width = windowWidth;
      height = static_cast<int>(static_cast<int64_t>(windowWidth) * kPictureHeight / kPictureWidth);
    } else {
      height = windowHeight;
      width = static_cast<int>(static_cast<int64_t>(windowHeight) * kPictureWidth / kPictureHeight);
    }
    if (width <= 0 || height <= 0) return Rect{};
  }
  return Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

int StartingScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
  const int multiple =
      std::min((usableWidth - frameWidth) / kPictureWidth, (usableHeight - frameHeight) / kPictureHeight);
  return std::max(multiple, 1);
}

int MonitorAt(const std::vector<Rect>& monitors, int primary, int x, int y) {
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (Holds(monitors[i], x, y)) return static_cast<int>(i);
  }
  if (monitors.empty()) return -1;
  return primary >= 0 && primary < static_cast<int>(monitors.size()) ? primary : 0;
}

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return Rect{left, top, 0, 0};
  return Rect{left, top, right - left, bottom - top};
}

Rect OpeningPlace(const Monitor& monitor, int requestedScale, int frameWidth, int frameHeight) {
  const Rect& usable = UsableArea(monitor);
  int width = kPictureWidth * requestedScale, height = kPictureHeight * requestedScale;
  if (requestedScale <= 0) {
    const int scale = StartingScale(usable.width, usable.height, frameWidth, frameHeight);
    // A monitor too small for the picture itself (an 800 x 480 or 320 x 240 panel): the window opens as
    // large as fits, the picture shrunk with its proportions kept, rather than off the screen.
    const Rect fitted = PicturePlace(usable.width - frameWidth, usable.height - frameHeight);
    const bool tooSmall = fitted.width < kPictureWidth || fitted.height < kPictureHeight;
    width = tooSmall && fitted.width > 0 ? fitted.width : kPictureWidth * scale;
    height = tooSmall && fitted.width > 0 ? fitted.height : kPictureHeight * scale;
  }
  return CentredOn(usable, width, height, frameWidth, frameHeight);
}

int MonitorOf(const std::vector<Rect>& monitors, int primary, const Rect& window) {
  const int centreX = window.x + window.width / 2, centreY = window.y + window.height / 2;
  if (AnyHolds(monitors, centreX, centreY)) return MonitorAt(monitors, primary, centreX, centreY);
  int most = -1;
  int64_t mostShared = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Rect shared = Intersection(monitors[i], window);
    const int64_t area = static_cast<int64_t>(shared.width) * shared.height;
    if (area > mostShared) {
      most = static_cast<int>(i);
      mostShared = area;
    }
  }
  return most >= 0 ? most : MonitorAt(monitors, primary, centreX, centreY);
}

bool MonitorGone(const std::vector<Rect>& before, const std::vector<Rect>& now, const Rect& window) {
  const int centreX = window.x + window.width / 2, centreY = window.y + window.height / 2;
  return !now.empty() && AnyHolds(before, centreX, centreY) && !AnyHolds(now, centreX, centreY);
}

Rect PlaceOn(const Monitor& monitor, const Rect& window, int frameWidth, int frameHeight) {
  const Rect& usable = UsableArea(monitor);
  if (window.width + frameWidth <= usable.width && window.height + frameHeight <= usable.height) {
    return CentredOn(usable, window.width, window.height, frameWidth, frameHeight);
  }
  return OpeningPlace(monitor, 0, frameWidth, frameHeight);
}

Rect CascadedPlace(const Rect& place, const std::vector<Rect>& others, const Monitor& monitor, int step, int frameWidth,
                   int frameHeight) {
  const Rect& usable = monitor.usable.width > 0 && monitor.usable.height > 0 ? monitor.usable : monitor.area;
  step = std::max(step, 1);
  // A corner less than half a step away would hide the other's title bar all the same.
  const auto taken = [&](const Rect& at) {
    return std::any_of(others.begin(), others.end(), [&](const Rect& other) {
      return std::abs(other.x - at.x) < (step + 1) / 2 && std::abs(other.y - at.y) < (step + 1) / 2;
    });
  };
  const auto fits = [&](const Rect& at) {
    return at.x + at.width + frameWidth <= usable.x + usable.width &&
           at.y + at.height + frameHeight <= usable.y + usable.height;
  };
  Rect at = place;
  int rounds = 0;
  // However many windows are open, the search ends (at a corner already taken, past so many).
  for (int tries = 0; taken(at) && tries < 1000; ++tries) {
    at.x += step;
    at.y += step;
    if (!fits(at)) {
      // From the area's top-left corner again, each round a step further right.
      at.x = usable.x + rounds++ * step;
      at.y = usable.y;
      if (!fits(at)) {
        at.x = usable.x;
        rounds = 1;
      }
    }
  }
  return at;
}

void CoveredRows(const Rect& place, int firstRow, int endRow, int& first, int& end) {
  first = place.y + FirstRowOf(std::clamp(firstRow, 0, kPictureHeight), place.height);
  end = place.y + FirstRowOf(std::clamp(endRow, 0, kPictureHeight), place.height);
}

void ScaleRows(const uint32_t* picture, int firstRow, int endRow, uint32_t* dest, int pitchBytes, const Rect& place) {
  if (place.width <= 0 || place.height <= 0) return;
  int first = 0, end = 0;
  CoveredRows(place, firstRow, endRow, first, end);
  const uint32_t* built = nullptr;
  int builtSource = -1;
  for (int y = first; y < end; ++y) {
    const int source = static_cast<int>(static_cast<int64_t>(y - place.y) * kPictureHeight / place.height);
    uint32_t* out = RowAt(dest, pitchBytes, y) + place.x;
    if (source == builtSource) {
      std::memcpy(out, built, static_cast<size_t>(place.width) * sizeof(uint32_t));
    } else {
      BuildRow(picture + static_cast<size_t>(source) * kPictureWidth, out, place.width);
      built = out;
      builtSource = source;
    }
  }
}

void ScaleAll(const uint32_t* picture, uint32_t* dest, int pitchBytes, int width, int height, const Rect& place) {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = RowAt(dest, pitchBytes, y);
    if (y < place.y || y >= place.y + place.height) {
      std::fill_n(row, width, 0u);
    } else {
      std::fill_n(row, place.x, 0u);
      std::fill(row + place.x + place.width, row + width, 0u);
    }
  }
  ScaleRows(picture, 0, kPictureHeight, dest, pitchBytes, place);
}

}  // namespace screen_fit
