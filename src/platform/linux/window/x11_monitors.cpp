// x11_monitors.cpp -- reads the monitors from RandR 1.5, else from Xinerama. Both libraries are loaded at
// run time, as GLFW does: a display (or a machine) without them is one monitor, the whole screen.
#include "platform/linux/window/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "platform/system/run_time_library.h"

namespace x11_monitors {
namespace {

using run_time_library::Find;

void* Randr() {
  static void* library = run_time_library::OpenFirst({"libXrandr.so.2", "libXrandr.so"});
  return library;
}

std::vector<screen_fit::Rect> FromRandr(Display* display, int& primary) {
  void* library = Randr();
  std::string why;
  decltype(&XRRQueryExtension) queryExtension = nullptr;
  decltype(&XRRQueryVersion) queryVersion = nullptr;
  decltype(&XRRGetMonitors) getMonitors = nullptr;
  decltype(&XRRFreeMonitors) freeMonitors = nullptr;
  const char* n = "libXrandr";
  if (!library || !Find(library, n, "XRRQueryExtension", queryExtension, why) ||
      !Find(library, n, "XRRQueryVersion", queryVersion, why) ||
      !Find(library, n, "XRRGetMonitors", getMonitors, why) ||
      !Find(library, n, "XRRFreeMonitors", freeMonitors, why)) {
    return {};
  }
  int events = 0, errors = 0, major = 0, minor = 0;
  if (!queryExtension(display, &events, &errors) || !queryVersion(display, &major, &minor) ||
      major * 100 + minor < 105) {
    return {};  // monitors came with 1.5
  }
  int count = 0;
  XRRMonitorInfo* monitors = getMonitors(display, DefaultRootWindow(display), True, &count);
  std::vector<screen_fit::Rect> areas;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].width <= 0 || monitors[i].height <= 0) continue;
    if (monitors[i].primary) primary = static_cast<int>(areas.size());
    areas.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  }
  if (monitors) freeMonitors(monitors);
  return areas;
}

std::vector<screen_fit::Rect> FromXinerama(Display* display) {
  static void* library = run_time_library::OpenFirst({"libXinerama.so.1", "libXinerama.so"});
  std::string why;
  decltype(&XineramaQueryExtension) queryExtension = nullptr;
  decltype(&XineramaIsActive) isActive = nullptr;
  decltype(&XineramaQueryScreens) queryScreens = nullptr;
  const char* n = "libXinerama";
  if (!library || !Find(library, n, "XineramaQueryExtension", queryExtension, why) ||
      !Find(library, n, "XineramaIsActive", isActive, why) ||
      !Find(library, n, "XineramaQueryScreens", queryScreens, why)) {
    return {};
  }
  int events = 0, errors = 0;
  if (!queryExtension(display, &events, &errors) || !isActive(display)) return {};
  int count = 0;
  XineramaScreenInfo* heads = queryScreens(display, &count);
  std::vector<screen_fit::Rect> areas;
  for (int i = 0; i < count; ++i) {
    if (heads[i].width > 0 && heads[i].height > 0) {
      areas.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
    }
  }
  if (heads) XFree(heads);
  return areas;
}

}  // namespace

std::vector<screen_fit::Rect> Read(Display* display, int& primary) {
  primary = 0;
  std::vector<screen_fit::Rect> monitors = FromRandr(display, primary);
  // A server whose screens Xinerama joins (Xephyr, Xnest, a multi-head server without RandR of its own)
  // tells RandR of its first screen alone.
  if (monitors.size() < 2) {
    std::vector<screen_fit::Rect> heads = FromXinerama(display);
    if (heads.size() > monitors.size()) {
      primary = 0;
      monitors = std::move(heads);
    }
  }
  return monitors;
}

int Watch(Display* display) {
  void* library = Randr();
  std::string why;
  decltype(&XRRQueryExtension) queryExtension = nullptr;
  decltype(&XRRSelectInput) selectInput = nullptr;
  const char* n = "libXrandr";
  int events = 0, errors = 0;
  if (!library || !Find(library, n, "XRRQueryExtension", queryExtension, why) ||
      !Find(library, n, "XRRSelectInput", selectInput, why) || !queryExtension(display, &events, &errors)) {
    return -1;
  }
  selectInput(display, DefaultRootWindow(display),
              RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  return events;
}

void UpdateConfiguration(XEvent& event) {
  void* library = Randr();
  std::string why;
  decltype(&XRRUpdateConfiguration) update = nullptr;
  if (library && Find(library, "libXrandr", "XRRUpdateConfiguration", update, why)) update(&event);
}

}  // namespace x11_monitors
