// x11_window.cpp -- the window on plain Xlib: opening it with what window managers read of it (title,
// class, icon, owner, close button), its place and size at start, fullscreen, and the pointer hidden over
// the picture in fullscreen.
//
// Everything on the way to the first frame costs as few round trips to the server as can be: the atoms
// are asked for at once, the keyboard's mapping only at the first key, and the window is shown before
// the game loads its pictures, so the window manager frames it meanwhile.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/linux/window/x11_icon.h"
#include "platform/linux/window/x11_monitors.h"
#include "platform/linux/window/x11_state.h"

extern const unsigned char kIconResource102[];
extern const size_t kIconResource102Size;
extern const unsigned char kWindowIcon16[];
extern const size_t kWindowIcon16Size;
extern const unsigned char kWindowIcon48[];
extern const size_t kWindowIcon48Size;

namespace x11 {

State state;

namespace {

const char* const kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_PING",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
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
    "_NET_FRAME_EXTENTS",
};

// The name window managers and tools (xdotool search --class) know the game's windows by.
constexpr char kWindowClass[] = "zorb\0zorb";
constexpr char kLatinTitle[] = "zorb";

// Before the window is shown its frame is unknown: room for a usual title bar and border.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

int TrapError(Display*, XErrorEvent* error) {
  state.trappedError = error->error_code;
  return 0;
}

::Window Root() { return DefaultRootWindow(state.display); }

// A property of 32-bit items (CARDINAL, ATOM, WINDOW), at most count of them; empty when it is not there.
std::vector<long> ReadProperty(::Window owner, Atom property, Atom type, long count) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(state.display, owner, property, 0, count, False, type, &actualType, &format, &items, &after,
                         &data) == Success &&
      actualType == type && format == 32 && data) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return values;
}

void SetProperty(Atom property, Atom type, int format, const void* data, int count) {
  XChangeProperty(state.display, state.window, property, type, format, PropModeReplace,
                  static_cast<const unsigned char*>(data), count);
}

// The bits a pixel of that depth takes in an image; 0 when the server has no such format.
int BitsPerPixel(int depth) {
  int formats = 0;
  XPixmapFormatValues* values = XListPixmapFormats(state.display, &formats);
  int bits = 0;
  for (int i = 0; i < formats; ++i) {
    if (values[i].depth == depth) bits = values[i].bits_per_pixel;
  }
  if (values) XFree(values);
  return bits;
}

// A TrueColor visual, as GLFW and SDL draw on: the picture's own 8-8-8 pixels where the display has them
// (the screen's visual, else another of depth 24); else the screen's own in whatever masks it has (16-bit
// 5-6-5 or 5-5-5, 30-bit 10-10-10); else the deepest TrueColor visual there is. The pixels are converted
// for any but the first. False when the display has no TrueColor visual at all (8-bit colour maps).
bool ChooseVisual() {
  const int screen = DefaultScreen(state.display);
  auto holdsPicture = [](const Visual* v, int depth) {
    return v->c_class == TrueColor && depth == 24 && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
           v->blue_mask == 0xFF && BitsPerPixel(24) == 32;
  };
  state.visual = DefaultVisual(state.display, screen);
  state.depth = DefaultDepth(state.display, screen);
  XVisualInfo info{};
  if (!holdsPicture(state.visual, state.depth)) {
    if (XMatchVisualInfo(state.display, screen, 24, TrueColor, &info) && holdsPicture(info.visual, 24)) {
      state.visual = info.visual;
      state.depth = 24;
    } else if (state.visual->c_class != TrueColor) {
      XVisualInfo wanted{};
      wanted.screen = screen;
      wanted.c_class = TrueColor;
      int count = 0;
      XVisualInfo* found = XGetVisualInfo(state.display, VisualScreenMask | VisualClassMask, &wanted, &count);
      const XVisualInfo* deepest = nullptr;
      for (int i = 0; i < count; ++i) {
        if (BitsPerPixel(found[i].depth) >= 16 && (!deepest || found[i].depth > deepest->depth)) deepest = &found[i];
      }
      if (deepest) {
        state.visual = deepest->visual;
        state.depth = deepest->depth;
      }
      if (found) XFree(found);
      if (!deepest) return false;
    }
  }
  const int bits = BitsPerPixel(state.depth);
  if (bits != 16 && bits != 24 && bits != 32) return false;
  const Visual& v = *state.visual;
  const bool msbFirst = ImageByteOrder(state.display) == MSBFirst;
  state.convert = !x11_pixels::SameAsPicture(v.red_mask, v.green_mask, v.blue_mask, state.depth, bits, msbFirst);
  if (state.convert) {
    state.format = x11_pixels::Describe(v.red_mask, v.green_mask, v.blue_mask, state.depth, bits, msbFirst);
  }
  return true;
}

// The whole screen, for a display that tells of no monitor.
screen_fit::Rect WholeScreen() {
  const int screen = DefaultScreen(state.display);
  return {0, 0, DisplayWidth(state.display, screen), DisplayHeight(state.display, screen)};
}

// The monitors as the display tells of them now (kept for FollowMonitors), and which is the primary one.
const std::vector<screen_fit::Rect>& ReadMonitors(int& primary) {
  state.monitors = x11_monitors::Read(state.display, primary);
  if (state.monitors.empty()) state.monitors = {WholeScreen()};
  return state.monitors;
}

// The monitor with that area, and the part of it that the window manager keeps clear of panels.
screen_fit::Monitor WithUsableArea(const screen_fit::Rect& area) {
  screen_fit::Monitor monitor;
  monitor.area = monitor.usable = area;
  // The desktop's work area spans every monitor: the monitor's share of it.
  const std::vector<long> workArea = ReadProperty(Root(), state.atoms[kNetWorkarea], XA_CARDINAL, 4);
  if (workArea.size() == 4 && workArea[2] > 0 && workArea[3] > 0) {
    monitor.usable = screen_fit::Intersection(area, {static_cast<int>(workArea[0]), static_cast<int>(workArea[1]),
                                                     static_cast<int>(workArea[2]), static_cast<int>(workArea[3])});
  }
  return monitor;
}

// The monitor holding the point (or the primary one).
screen_fit::Monitor MonitorAt(int x, int y) {
  int primary = 0;
  const std::vector<screen_fit::Rect>& monitors = ReadMonitors(primary);
  return WithUsableArea(monitors[static_cast<size_t>(screen_fit::MonitorAt(monitors, primary, x, y))]);
}

// The frame a window manager puts around the window: its outer rectangle on the screen, and how far it
// reaches beyond the window on each side (nothing without a window manager). Told by the window manager
// (_NET_FRAME_EXTENTS), else read from the window that holds ours (twm, and others without EWMH).
struct Frame {
  screen_fit::Rect outer;
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return left + right; }
  int height() const { return top + bottom; }
  screen_fit::Rect client() const {
    return {outer.x + left, outer.y + top, outer.width - width(), outer.height - height()};
  }
};

Frame ReadFrame() {
  Frame frame;
  ErrorTrap trap;  // the window or its frame may be gone meanwhile: then no frame
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XGetWindowAttributes(state.display, state.window, &attributes) ||
      !XTranslateCoordinates(state.display, state.window, Root(), 0, 0, &x, &y, &child)) {
    frame.outer = state.geometry;
    return frame;
  }
  const std::vector<long> extents = ReadProperty(state.window, state.atoms[kNetFrameExtents], XA_CARDINAL, 4);
  if (extents.size() == 4) {
    frame.left = static_cast<int>(extents[0]);
    frame.right = static_cast<int>(extents[1]);
    frame.top = static_cast<int>(extents[2]);
    frame.bottom = static_cast<int>(extents[3]);
  } else if (state.framed) {
    // The window manager's frame is the outermost window holding ours below the root.
    ::Window outermost = state.window, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    while (XQueryTree(state.display, outermost, &root, &parent, &children, &count) && parent && parent != root) {
      if (children) XFree(children);
      children = nullptr;
      outermost = parent;
    }
    if (children) XFree(children);
    int frameX = 0, frameY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (outermost != state.window &&
        XGetGeometry(state.display, outermost, &root, &frameX, &frameY, &width, &height, &border, &depth)) {
      frame.left = std::max(x - frameX, 0);
      frame.top = std::max(y - frameY, 0);
      frame.right = std::max(frameX + static_cast<int>(width + 2 * border) - x - attributes.width, 0);
      frame.bottom = std::max(frameY + static_cast<int>(height + 2 * border) - y - attributes.height, 0);
    }
  }
  frame.outer = {x - frame.left, y - frame.top, attributes.width + frame.width(), attributes.height + frame.height()};
  return frame;
}

void Request(int x, int y, const screen_fit::Rect& client) {
  state.requestX = x;
  state.requestY = y;
  state.requestSerial = NextRequest(state.display);
  XMoveResizeWindow(state.display, state.window, x, y, static_cast<unsigned>(client.width),
                    static_cast<unsigned>(client.height));
}

// Asks for the window's own area on the screen to be this. A window manager places the frame's corner at
// a request's position (ICCCM's NorthWest gravity), so the request is the frame's extents off, or as far
// off as this window manager was seen to put the window; HandleConfigure mends it once if need be.
void PlaceWindow(const screen_fit::Rect& client, const Frame& frame) {
  state.placing = client;
  state.placingCorrected = false;
  const int dx = state.offsetKnown ? state.offsetX : frame.left, dy = state.offsetKnown ? state.offsetY : frame.top;
  Request(client.x - dx, client.y - dy, client);
}

// The monitor the pointer is on, where the player looks when starting the game.
screen_fit::Monitor PointersMonitor() {
  ::Window root = 0, child = 0;
  int x = 0, y = 0, inX = 0, inY = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(state.display, Root(), &root, &child, &x, &y, &inX, &inY, &buttons)) {
    x = y = std::numeric_limits<int>::min();  // on another screen: the primary monitor
  }
  return MonitorAt(x, y);
}

// True when a window manager runs that can make a window fullscreen: its check window is there and
// names itself, and it says it supports the fullscreen state.
bool ManagerDoesFullscreen() {
  const std::vector<long> check = ReadProperty(Root(), state.atoms[kNetSupportingWmCheck], XA_WINDOW, 1);
  if (check.empty()) return false;
  std::vector<long> again;
  {
    ErrorTrap trap;  // the manager that wrote the property may be gone, and its window with it
    again = ReadProperty(static_cast<::Window>(check[0]), state.atoms[kNetSupportingWmCheck], XA_WINDOW, 1);
  }
  if (again.empty() || again[0] != check[0]) return false;
  const std::vector<long> supported = ReadProperty(Root(), state.atoms[kNetSupported], XA_ATOM, 4096);
  return std::find(supported.begin(), supported.end(), static_cast<long>(state.atoms[kNetWmStateFullscreen])) !=
         supported.end();
}

// Icon 102 at each size a desktop shows it (a title bar, a task bar, a dock, the Alt+Tab list): 16, 32 and
// 48 px drawn for their size, 64 and 128 px the 32 px hero enlarged, as the game shows its sprites.
void SetIcon(int iconId) {
  if (iconId != 102) return;
  const std::vector<unsigned long> large = x11_icon::FromBmp(kIconResource102, kIconResource102Size);
  const std::vector<unsigned long> sizes[] = {x11_icon::FromBmp(kWindowIcon16, kWindowIcon16Size), large,
                                              x11_icon::FromBmp(kWindowIcon48, kWindowIcon48Size),
                                              x11_icon::Enlarged(large, 2), x11_icon::Enlarged(large, 4)};
  std::vector<unsigned long> icons;
  for (const std::vector<unsigned long>& icon : sizes) icons.insert(icons.end(), icon.begin(), icon.end());
  if (!icons.empty()) {
    SetProperty(state.atoms[kNetWmIcon], XA_CARDINAL, 32, icons.data(), static_cast<int>(icons.size()));
  }
}

// What window managers and tools read of the window.
void DescribeWindow(const backend::WindowSettings& settings, const screen_fit::Rect& place) {
  const auto* title = settings.title.c_str();
  const int titleLength = static_cast<int>(settings.title.size());
  // The title in UTF-8 for the window managers that read it (_NET_WM_NAME), and in Latin-1, the only text
  // every window manager reads, for the others (twm, fluxbox, icewm): the game's Latin name.
  SetProperty(XA_WM_NAME, XA_STRING, 8, kLatinTitle, static_cast<int>(sizeof kLatinTitle - 1));
  SetProperty(XA_WM_ICON_NAME, XA_STRING, 8, kLatinTitle, static_cast<int>(sizeof kLatinTitle - 1));
  SetProperty(state.atoms[kNetWmName], state.atoms[kUtf8String], 8, title, titleLength);
  SetProperty(state.atoms[kNetWmIconName], state.atoms[kUtf8String], 8, title, titleLength);
  SetProperty(XA_WM_CLASS, XA_STRING, 8, kWindowClass, sizeof kWindowClass);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    SetProperty(XA_WM_CLIENT_MACHINE, XA_STRING, 8, host, static_cast<int>(std::char_traits<char>::length(host)));
  }
  const long pid = getpid();
  SetProperty(state.atoms[kNetWmPid], XA_CARDINAL, 32, &pid, 1);
  Atom protocols[] = {state.atoms[kWmDeleteWindow], state.atoms[kNetWmPing]};
  SetProperty(state.atoms[kWmProtocols], XA_ATOM, 32, protocols, 2);
  SetProperty(state.atoms[kNetWmWindowType], XA_ATOM, 32, &state.atoms[kNetWmWindowTypeNormal], 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(state.display, state.window, &hints);
  XSizeHints size{};
  size.flags = USPosition | USSize;  // resizable: no minimum or maximum
  size.x = place.x;
  size.y = place.y;
  size.width = place.width;
  size.height = place.height;
  XSetWMNormalHints(state.display, state.window, &size);
  SetIcon(settings.iconId);
}

Cursor BlankCursor() {
  if (!state.blankCursor) {
    const char nothing[1] = {0};
    const Pixmap bitmap = XCreateBitmapFromData(state.display, state.window, nothing, 1, 1);
    XColor black{};
    state.blankCursor = XCreatePixmapCursor(state.display, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(state.display, bitmap);
  }
  return state.blankCursor;
}

void Disconnect() {
  if (state.blankCursor) XFreeCursor(state.display, state.blankCursor);
  if (state.window) XDestroyWindow(state.display, state.window);
  if (state.colormap) XFreeColormap(state.display, state.colormap);
  XCloseDisplay(state.display);
  Reset();
}

}  // namespace

void Reset() { state = State{}; }

ErrorTrap::ErrorTrap() : previous_(XSetErrorHandler(TrapError)) { state.trappedError = 0; }
ErrorTrap::~ErrorTrap() { XSetErrorHandler(previous_); }
bool ErrorTrap::SyncAndCheck() {
  XSync(state.display, False);
  return state.trappedError != 0;
}

bool OpenWindow(const backend::WindowSettings& settings, std::string& why) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    why = "cannot open a window: no display found (DISPLAY is not set)";
    return false;
  }
  state.display = XOpenDisplay(nullptr);
  if (!state.display) {
    why = std::string("cannot open a window: cannot reach the X display \"") + name + "\"";
    return false;
  }
  WatchForErrors();
  if (!ChooseVisual()) {
    why = "cannot open a window: the display shows no true colour (only colour maps)";
    Disconnect();
    return false;
  }
  // One round trip for every name, rather than one each.
  XInternAtoms(state.display, const_cast<char**>(kAtomNames), kAtomCount, False, state.atoms);

  const screen_fit::Monitor monitor = PointersMonitor();
  state.windowed = screen_fit::OpeningPlace(monitor, settings.scale, kFrameAllowanceWidth, kFrameAllowanceHeight);
  state.fullscreen = settings.fullscreen;
  const bool managerFullscreen = state.fullscreen && ManagerDoesFullscreen();
  const screen_fit::Rect opening = state.fullscreen && !managerFullscreen ? monitor.area : state.windowed;

  XSetWindowAttributes attributes{};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  attributes.background_pixel = 0;  // black, as the borders around the picture are
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                          KeymapStateMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                          PropertyChangeMask;
  if (state.visual != DefaultVisual(state.display, DefaultScreen(state.display))) {
    state.colormap = XCreateColormap(state.display, Root(), state.visual, AllocNone);
    attributes.colormap = state.colormap;
    mask |= CWColormap;
  }
  state.window = XCreateWindow(state.display, Root(), opening.x, opening.y, opening.width, opening.height, 0,
                               state.depth, InputOutput, state.visual, mask, &attributes);
  if (state.fullscreen && !managerFullscreen) {  // a window manager's frame, if one comes, beyond the monitor
    state.placing = opening;
    state.requestX = opening.x;
    state.requestY = opening.y;
  }
  state.geometry = opening;
  // The screen's changes: its size and, on most servers, RandR's monitors (the root's ConfigureNotify),
  // and RandR's own word of a monitor switched off or given a new mode.
  XSelectInput(state.display, Root(), StructureNotifyMask);
  state.randrEventBase = x11_monitors::Watch(state.display);
  DescribeWindow(settings, state.windowed);
  if (managerFullscreen) SetProperty(state.atoms[kNetWmState], XA_ATOM, 32, &state.atoms[kNetWmStateFullscreen], 1);
  XMapWindow(state.display, state.window);
  XFlush(state.display);
  OpenPresent();
  return true;
}

bool CloseWindow() {
  if (!state.display) return false;
  const bool lost = state.displayLost;
  ClosePresent();
  Disconnect();
  return lost;
}

bool HandleWindowMessage(const XClientMessageEvent& message) {
  if (message.message_type != state.atoms[kWmProtocols] || message.format != 32) return false;
  const Atom protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == state.atoms[kWmDeleteWindow]) return true;
  if (protocol == state.atoms[kNetWmPing]) {
    // Still alive: the window manager's question goes back to it.
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = Root();
    XSendEvent(state.display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
  }
  return false;
}

bool HandleConfigure(const XConfigureEvent& event) {
  const bool resized = event.width != state.geometry.width || event.height != state.geometry.height;
  state.geometry = {event.x, event.y, event.width, event.height};
  // (A ConfigureNotify sent before the server had the request, as the window manager's word of where it
  // framed the window, tells nothing of it.)
  if (state.placing.width > 0 && event.width == state.placing.width && event.height == state.placing.height &&
      event.serial >= state.requestSerial) {
    int x = 0, y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(state.display, state.window, Root(), 0, 0, &x, &y, &child)) {
      state.offsetKnown = true;
      state.offsetX = x - state.requestX;
      state.offsetY = y - state.requestY;
      if ((x == state.placing.x && y == state.placing.y) || state.placingCorrected) {
        state.placing = {};
      } else {
        state.placingCorrected = true;
        Request(state.placing.x - state.offsetX, state.placing.y - state.offsetY, state.placing);
      }
    }
  }
  return resized;
}

void HandlePropertyChange(const XPropertyEvent& event) {
  if (event.atom != state.atoms[kNetWmState] || !state.window) return;
  // The window manager can change the state on its own (its own shortcut): F11 then toggles from there.
  const std::vector<long> wmState = ReadProperty(state.window, state.atoms[kNetWmState], XA_ATOM, 64);
  state.fullscreen =
      std::find(wmState.begin(), wmState.end(), static_cast<long>(state.atoms[kNetWmStateFullscreen])) != wmState.end();
  UpdateCursor();
}

bool HandleScreenChange(XEvent& event) {
  const bool rootResized = event.type == ConfigureNotify && event.xconfigure.window == Root();
  const bool randr = state.randrEventBase >= 0 && (event.type == state.randrEventBase + RRScreenChangeNotify ||
                                                   event.type == state.randrEventBase + RRNotify);
  if (!rootResized && !randr) return false;
  x11_monitors::UpdateConfiguration(event);
  state.monitorsChanged = true;
  return true;
}

void FollowMonitors() {
  if (!state.monitorsChanged || !state.window) return;
  state.monitorsChanged = false;
  const std::vector<screen_fit::Rect> before = state.monitors;
  int primary = 0;
  const std::vector<screen_fit::Rect>& now = ReadMonitors(primary);
  if (now == before) return;
  const Frame frame = ReadFrame();
  auto placeOn = [&](const screen_fit::Rect& outer, const screen_fit::Rect& windowed) {
    const screen_fit::Rect& to = now[static_cast<size_t>(screen_fit::MonitorOf(now, primary, outer))];
    return screen_fit::PlaceOn(WithUsableArea(to), windowed, frame.width(), frame.height());
  };
  if (!state.fullscreen) {
    if (!screen_fit::MonitorGone(before, now, frame.outer)) return;
    const screen_fit::Rect place =
        placeOn(frame.outer, {frame.outer.x, frame.outer.y, frame.client().width, frame.client().height});
    PlaceWindow({place.x + frame.left, place.y + frame.top, place.width, place.height}, frame);
  } else if (!ManagerDoesFullscreen()) {
    const screen_fit::Rect& monitor = now[static_cast<size_t>(screen_fit::MonitorOf(now, primary, frame.client()))];
    if (frame.client() != monitor) PlaceWindow(monitor, frame);
    // Where it goes back to, if its monitor went away too.
    const screen_fit::Rect& back = state.windowed;
    const screen_fit::Rect outer{back.x - frame.left, back.y - frame.top, back.width + frame.width(),
                                 back.height + frame.height()};
    if (screen_fit::MonitorGone(before, now, outer)) {
      const screen_fit::Rect place = placeOn(outer, {outer.x, outer.y, back.width, back.height});
      state.windowed = {place.x + frame.left, place.y + frame.top, place.width, place.height};
    }
  }
  XFlush(state.display);
}

void HandleReparent(const XReparentEvent& event) {
  state.framed = event.parent != Root();
  state.offsetKnown = false;  // another window manager, or none
  // Framed while it is to cover its monitor (started in fullscreen): put again with the frame beyond it.
  if (state.framed && state.fullscreen && state.placing.width > 0) PlaceWindow(state.placing, ReadFrame());
}

void HandleMapped(bool mapped) {
  if (!mapped) {
    state.activeWhenUnmapped = state.active;
    return;
  }
  const bool takeBack = state.activeWhenUnmapped && !state.framed;
  state.activeWhenUnmapped = false;
  if (!takeBack) return;
  ::Window focus = None;
  int revertTo = 0;
  XGetInputFocus(state.display, &focus, &revertTo);
  if (focus != None && focus != PointerRoot && focus != Root()) return;  // another window has it now
  ErrorTrap trap;  // unmapped again meanwhile: the window cannot take it
  XSetInputFocus(state.display, state.window, RevertToPointerRoot, CurrentTime);
  trap.SyncAndCheck();
}

void PointerAt(int x, int y) {
  state.pointerX = x;
  state.pointerY = y;
  UpdateCursor();
}

void UpdateCursor() {
  if (!state.window) return;
  const screen_fit::Rect place = screen_fit::PicturePlace(state.geometry.width, state.geometry.height);
  const bool hide = state.fullscreen && state.pointerX >= place.x && state.pointerX < place.x + place.width &&
                    state.pointerY >= place.y && state.pointerY < place.y + place.height;
  if (hide == state.cursorHidden) return;
  if (hide) {
    XDefineCursor(state.display, state.window, BlankCursor());
  } else {
    XUndefineCursor(state.display, state.window);
  }
  state.cursorHidden = hide;
}

}  // namespace x11

namespace backend {

using x11::state;

void SetFullscreen(bool on) {
  if (!state.window) return;
  if (x11::ManagerDoesFullscreen()) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = state.window;
    request.xclient.message_type = state.atoms[x11::kNetWmState];
    request.xclient.format = 32;
    request.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    request.xclient.data.l[1] = static_cast<long>(state.atoms[x11::kNetWmStateFullscreen]);
    request.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(state.display, x11::Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  } else if (on != state.fullscreen) {
    if (on) {
      // A window manager without its own fullscreen (twm) keeps its frame: the window covers the monitor,
      // the frame lies beyond it, and the window comes back where it was.
      const x11::Frame frame = x11::ReadFrame();
      state.windowed = frame.client();
      // The monitor the window is on (its middle), not the whole screen across every monitor.
      const screen_fit::Rect monitor =
          x11::MonitorAt(frame.outer.x + frame.outer.width / 2, frame.outer.y + frame.outer.height / 2).area;
      x11::PlaceWindow(monitor, frame);
      XRaiseWindow(state.display, state.window);
    } else {
      x11::PlaceWindow(state.windowed, x11::ReadFrame());
    }
  }
  XFlush(state.display);
  state.fullscreen = on;
  x11::UpdateCursor();
}

bool Fullscreen() { return state.fullscreen; }

}  // namespace backend
