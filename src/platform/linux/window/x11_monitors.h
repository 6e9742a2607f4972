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

// Asks RandR to tell of every change of the screen, its CRTCs and outputs (a monitor switched off or
// plugged in, a new mode); the type of its first event, or -1 on a display without RandR.
int Watch(Display* display);
// RandR's event (or the root window's ConfigureNotify) handed to Xlib, so that the screen's size it tells
// is the new one.
void UpdateConfiguration(XEvent& event);

}  // namespace x11_monitors
