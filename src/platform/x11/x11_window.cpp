// x11_window.cpp -- the window on plain Xlib: opening it with what window managers read of it (title,
// class, icon, owner, close button), its size at start, fullscreen, and the pointer hidden over the
// picture in fullscreen.
//
// Everything on the way to the first frame costs as few round trips to the server as can be: the atoms
// are asked for at once, the keyboard's mapping only at the first key, and the window is shown before
// the game loads its pictures, so the window manager frames it meanwhile.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/linux/alsa_sound.h"
#include "platform/linux/prompt_wakeups.h"
#include "platform/linux/sdl_controllers.h"
#include "platform/x11/x11_icon.h"
#include "platform/x11/x11_internal.h"

extern const unsigned char kIconResource102[];
extern const size_t kIconResource102Size;

namespace x11 {

Display* display = nullptr;
::Window window = 0;
Visual* visual = nullptr;
int depth = 0;
int windowWidth = 0;
int windowHeight = 0;

namespace {

enum AtomName {
  kWmProtocols,
  kWmDeleteWindow,
  kNetWmPing,
  kNetWmName,
  kUtf8String,
  kNetWmPid,
  kNetWmIcon,
  kNetWmState,
  kNetWmStateFullscreen,
  kNetWmWindowType,
  kNetWmWindowTypeNormal,
  kNetWorkarea,
  kNetSupported,
  kNetSupportingWmCheck,
  kAtomCount
};
const char* const kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_PING",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_PID",
    "_NET_WM_ICON",
    "_NET_WM_STATE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WORKAREA",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
};
Atom atoms[kAtomCount] = {};

// The name window managers and tools (xdotool search --class) know the game's windows by.
constexpr char kWindowClass[] = "zorb\0zorb";

// Before the window is shown its frame is unknown: room for a usual title bar and border.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

Colormap colormap = 0;  // made for a visual that is not the screen's own; 0 otherwise
bool fullscreen = false;
// Without a window manager fullscreen is the window made as large as the screen, and back.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
Geometry windowed;
int windowX = 0;
int windowY = 0;

Cursor blankCursor = 0;
bool cursorHidden = false;
int pointerX = 0;
int pointerY = 0;

int trappedError = 0;
int TrapError(Display*, XErrorEvent* error) {
  trappedError = error->error_code;
  return 0;
}

::Window Root() { return DefaultRootWindow(display); }

// A property of 32-bit items (CARDINAL, ATOM, WINDOW), at most count of them; empty when it is not there.
std::vector<long> ReadProperty(::Window owner, Atom property, Atom type, long count) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, owner, property, 0, count, False, type, &actualType, &format, &items, &after,
                         &data) == Success &&
      actualType == type && format == 32 && data) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

void SetProperty(Atom property, Atom type, int format, const void* data, int count) {
  XChangeProperty(display, window, property, type, format, PropModeReplace, static_cast<const unsigned char*>(data),
                  count);
}

// The screen's own visual when it holds 0x00RRGGBB pixels as the picture does; else another that does.
bool ChooseVisual() {
  const int screen = DefaultScreen(display);
  auto holdsPicture = [](const Visual* v) {
    return v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
  };
  visual = DefaultVisual(display, screen);
  depth = DefaultDepth(display, screen);
  if (depth != 24 || !holdsPicture(visual)) {
    XVisualInfo info{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info) || !holdsPicture(info.visual)) return false;
    visual = info.visual;
    depth = 24;
  }
  // Four bytes a pixel, as the picture is.
  int formats = 0;
  XPixmapFormatValues* values = XListPixmapFormats(display, &formats);
  bool fourBytes = false;
  for (int i = 0; i < formats; ++i) fourBytes = fourBytes || (values[i].depth == 24 && values[i].bits_per_pixel == 32);
  if (values) XFree(values);
  return fourBytes;
}

// The multiple the window opens at: the player's, or the largest that fits the usable area of the screen
// (without the panels the window manager keeps clear).
int StartingScale(const backend::WindowSettings& settings) {
  if (settings.scale > 0) return settings.scale;
  int left = 0, top = 0;
  int right = DisplayWidth(display, DefaultScreen(display));
  int bottom = DisplayHeight(display, DefaultScreen(display));
  const std::vector<long> area = ReadProperty(Root(), atoms[kNetWorkarea], XA_CARDINAL, 4);
  if (area.size() == 4 && area[2] > 0 && area[3] > 0) {
    left = std::max<long>(left, area[0]);
    top = std::max<long>(top, area[1]);
    right = std::min<long>(right, area[0] + area[2]);
    bottom = std::min<long>(bottom, area[1] + area[3]);
  }
  return fit::StartingScale(right - left, bottom - top, kFrameAllowanceWidth, kFrameAllowanceHeight);
}

// True when a window manager runs that can make a window fullscreen: its check window is there and
// names itself, and it says it supports the fullscreen state.
bool ManagerDoesFullscreen() {
  const std::vector<long> check = ReadProperty(Root(), atoms[kNetSupportingWmCheck], XA_WINDOW, 1);
  if (check.empty()) return false;
  std::vector<long> again;
  {
    ErrorTrap trap;  // the manager that wrote the property may be gone, and its window with it
    again = ReadProperty(static_cast<::Window>(check[0]), atoms[kNetSupportingWmCheck], XA_WINDOW, 1);
  }
  if (again.empty() || again[0] != check[0]) return false;
  const std::vector<long> supported = ReadProperty(Root(), atoms[kNetSupported], XA_ATOM, 4096);
  return std::find(supported.begin(), supported.end(), static_cast<long>(atoms[kNetWmStateFullscreen])) !=
         supported.end();
}

void SetIcon(int iconId) {
  if (iconId != 102) return;
  const std::vector<unsigned long> icon = x11_icon::FromBmp(kIconResource102, kIconResource102Size);
  if (!icon.empty()) SetProperty(atoms[kNetWmIcon], XA_CARDINAL, 32, icon.data(), static_cast<int>(icon.size()));
}

// What window managers and tools read of the window.
void DescribeWindow(const backend::WindowSettings& settings, int x, int y, int width, int height) {
  const auto* title = settings.title.c_str();
  const int titleLength = static_cast<int>(settings.title.size());
  SetProperty(XA_WM_NAME, atoms[kUtf8String], 8, title, titleLength);
  SetProperty(atoms[kNetWmName], atoms[kUtf8String], 8, title, titleLength);
  SetProperty(XA_WM_CLASS, XA_STRING, 8, kWindowClass, sizeof kWindowClass);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    SetProperty(XA_WM_CLIENT_MACHINE, XA_STRING, 8, host, static_cast<int>(std::char_traits<char>::length(host)));
  }
  const long pid = getpid();
  SetProperty(atoms[kNetWmPid], XA_CARDINAL, 32, &pid, 1);
  Atom protocols[] = {atoms[kWmDeleteWindow], atoms[kNetWmPing]};
  SetProperty(atoms[kWmProtocols], XA_ATOM, 32, protocols, 2);
  SetProperty(atoms[kNetWmWindowType], XA_ATOM, 32, &atoms[kNetWmWindowTypeNormal], 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, window, &hints);
  XSizeHints size{};
  size.flags = USPosition | USSize;  // resizable: no minimum or maximum
  size.x = x;
  size.y = y;
  size.width = width;
  size.height = height;
  XSetWMNormalHints(display, window, &size);
  SetIcon(settings.iconId);
}

Cursor BlankCursor() {
  if (!blankCursor) {
    const char nothing[1] = {0};
    const Pixmap bitmap = XCreateBitmapFromData(display, window, nothing, 1, 1);
    XColor black{};
    blankCursor = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(display, bitmap);
  }
  return blankCursor;
}

void Disconnect() {
  if (blankCursor) XFreeCursor(display, blankCursor);
  blankCursor = 0;
  if (window) XDestroyWindow(display, window);
  window = 0;
  if (colormap) XFreeColormap(display, colormap);
  colormap = 0;
  XCloseDisplay(display);
  display = nullptr;
}

}  // namespace

ErrorTrap::ErrorTrap() : previous_(XSetErrorHandler(TrapError)) { trappedError = 0; }
ErrorTrap::~ErrorTrap() { XSetErrorHandler(previous_); }
bool ErrorTrap::SyncAndCheck() {
  XSync(display, False);
  return trappedError != 0;
}

bool HandleWindowMessage(const XClientMessageEvent& message) {
  if (message.message_type != atoms[kWmProtocols] || message.format != 32) return false;
  const Atom protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == atoms[kWmDeleteWindow]) return true;
  if (protocol == atoms[kNetWmPing]) {
    // Still alive: the window manager's question goes back to it.
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = Root();
    XSendEvent(display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
  }
  return false;
}

bool HandleConfigure(const XConfigureEvent& event) {
  windowX = event.x;  // from the screen's corner when no window manager frames the window
  windowY = event.y;
  if (event.width == windowWidth && event.height == windowHeight) return false;
  windowWidth = event.width;
  windowHeight = event.height;
  return true;
}

void HandlePropertyChange(const XPropertyEvent& event) {
  if (event.atom != atoms[kNetWmState]) return;
  // The window manager can change the state on its own (its own shortcut): F11 then toggles from there.
  const std::vector<long> state = ReadProperty(window, atoms[kNetWmState], XA_ATOM, 64);
  fullscreen = std::find(state.begin(), state.end(), static_cast<long>(atoms[kNetWmStateFullscreen])) != state.end();
  UpdateCursor();
}

void PointerAt(int x, int y) {
  pointerX = x;
  pointerY = y;
  UpdateCursor();
}

void UpdateCursor() {
  if (!window) return;
  const fit::Rect place = fit::PicturePlace(windowWidth, windowHeight);
  const bool hide = fullscreen && pointerX >= place.x && pointerX < place.x + place.width && pointerY >= place.y &&
                    pointerY < place.y + place.height;
  if (hide == cursorHidden) return;
  if (hide) {
    XDefineCursor(display, window, BlankCursor());
  } else {
    XUndefineCursor(display, window);
  }
  cursorHidden = hide;
}

}  // namespace x11

namespace backend {

using namespace x11;

bool Open(const WindowSettings& settings, std::string& why) {
  // Before any thread is started, so that the sound's thread has them too. A refusal changes nothing.
  prompt_wakeups::Ask();
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    why = "cannot open a window: no display found (DISPLAY is not set)";
    return false;
  }
  display = XOpenDisplay(nullptr);
  if (!display) {
    why = std::string("cannot open a window: cannot reach the X display \"") + name + "\"";
    return false;
  }
  WatchForLostDisplay();
  if (!ChooseVisual()) {
    why = "cannot open a window: the display shows no 24-bit colour";
    Disconnect();
    return false;
  }
  // One round trip for every name, rather than one each.
  XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False, atoms);

  const int screen = DefaultScreen(display);
  const int screenWidth = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
  const int scale = StartingScale(settings);
  const int width = kScreenWidth * scale, height = kScreenHeight * scale;
  windowed = {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
  fullscreen = settings.fullscreen;
  const bool managerFullscreen = fullscreen && ManagerDoesFullscreen();
  const Geometry opening = fullscreen && !managerFullscreen ? Geometry{0, 0, screenWidth, screenHeight} : windowed;

  XSetWindowAttributes attributes{};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  attributes.background_pixel = 0;  // black, as the borders around the picture are
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                          KeymapStateMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                          PropertyChangeMask;
  if (visual != DefaultVisual(display, screen)) {
    colormap = XCreateColormap(display, Root(), visual, AllocNone);
    attributes.colormap = colormap;
    mask |= CWColormap;
  }
  window = XCreateWindow(display, Root(), opening.x, opening.y, opening.width, opening.height, 0, depth, InputOutput,
                         visual, mask, &attributes);
  windowWidth = opening.width;
  windowHeight = opening.height;
  windowX = opening.x;
  windowY = opening.y;
  DescribeWindow(settings, windowed.x, windowed.y, windowed.width, windowed.height);
  if (managerFullscreen) SetProperty(atoms[kNetWmState], XA_ATOM, 32, &atoms[kNetWmStateFullscreen], 1);
  XMapWindow(display, window);
  XFlush(display);

  ResetEvents();
  OpenPresent();
  OpenInput();
  StartSignalWatch();
  cursorHidden = false;
  pointerX = pointerY = 0;
  alsa_sound::Start();
  return true;
}

void Close() {
  alsa_sound::Close();
  sdl_controllers::Close();
  if (!display) return;
  const bool lost = DisplayLost();
  CloseInput();
  ClosePresent();
  StopSignalWatch();
  Disconnect();
  // The game has ended and written what it had to; the player's shell learns that it did not end by choice.
  if (lost) std::exit(1);
}

void SetFullscreen(bool on) {
  if (!window) return;
  if (ManagerDoesFullscreen()) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atoms[kNetWmState];
    request.xclient.format = 32;
    request.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    request.xclient.data.l[1] = static_cast<long>(atoms[kNetWmStateFullscreen]);
    request.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  } else if (on != fullscreen) {
    const int screen = DefaultScreen(display);
    if (on) {
      windowed = {windowX, windowY, windowWidth, windowHeight};
      XMoveResizeWindow(display, window, 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
      XRaiseWindow(display, window);
    } else {
      XMoveResizeWindow(display, window, windowed.x, windowed.y, windowed.width, windowed.height);
    }
  }
  XFlush(display);
  fullscreen = on;
  UpdateCursor();
}

bool Fullscreen() { return fullscreen; }

}  // namespace backend
