// x11_monitors.h -- the monitors of an X display, as RandR 1.5 lists them (Xinerama's heads where RandR
// knows fewer): raw facts for the common half's choice of where a window opens.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/common/screen_fit.h"

namespace x11_monitors {

// Each monitor's area in the screen's pixels, and which of them is the primary (0 when none says so).
// Empty when the display tells of none: the caller takes the whole screen as one monitor.
std::vector<screen_fit::Rect> Read(Display* display, int& primary);

}  // namespace x11_monitors
