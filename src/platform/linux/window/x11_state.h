// x11_state.h -- everything the Linux backend's window holds, in one struct with one reset, and what the
// files of the window (x11_window, x11_events, x11_input, x11_present) ask of each other.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/linux/window/x11_pixels.h"

namespace x11 {

// The atoms the window asks the server for, all in one round trip.
enum AtomName {
  kWmProtocols,
  kWmDeleteWindow,
  kNetWmPing,
  kNetWmName,
  kNetWmIconName,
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
  kNetFrameExtents,
  kAtomCount
};

struct State {
  // The connection, the window and its visual: null and 0 while the window is closed.
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;  // made for a visual that is not the screen's own; 0 otherwise
  // The visual's pixels when they are not the picture's own (16-bit, 30-bit, another byte order): the
  // picture is scaled into staging, then converted into the image row by row.
  bool convert = false;
  x11_pixels::Format format;
  Atom atoms[kAtomCount] = {};
  screen_fit::Rect geometry;  // the window's place and size as the server last told (from the screen's corner
                              // when no window manager frames it)

  // Fullscreen, the monitors and the pointer (x11_window.cpp).
  bool fullscreen = false;
  // Without a window manager's own fullscreen, fullscreen is the window made as large as the monitor: the
  // window's own area on the screen that it goes back to.
  screen_fit::Rect windowed;
  // Where the window was last asked to be (its own area on the screen), until a ConfigureNotify of that
  // size shows where the window manager put it: a window manager may place a frame's corner where ICCCM
  // says or a border width off (twm), so a window put elsewhere is asked once more, by the difference.
  screen_fit::Rect placing;
  bool placingCorrected = false;
  int requestX = 0, requestY = 0;  // the last request's position
  unsigned long requestSerial = 0;
  bool offsetKnown = false;  // how far from a request's position the window manager puts the window
  int offsetX = 0, offsetY = 0;
  std::vector<screen_fit::Rect> monitors;  // as last read
  bool monitorsChanged = false;            // RandR or the root's size said so: read again after the events in hand
  int randrEventBase = -1;
  Cursor blankCursor = 0;
  bool cursorHidden = false;
  int pointerX = 0;
  int pointerY = 0;
  int trappedError = 0;  // what an ErrorTrap caught

  // The window's messages (x11_events.cpp).
  bool closed = false;
  bool active = true;  // until the first focus event says otherwise (without a window manager, none may come)
  bool resized = false;
  bool displayLost = false;
  ::Window destroyed = 0;  // the window, once another client destroyed it: errors about it are expected
  // Errors about the window, said only once the events in hand are handled: another client may have
  // destroyed it, its DestroyNotify still queued.
  std::vector<XErrorEvent> errorsOnWindow;
  bool framed = false;              // a window manager's frame holds the window (its parent is not the root)
  bool activeWhenUnmapped = false;  // the window had the keyboard when it was last unmapped

  // The keyboard and the mouse (x11_input.cpp).
  std::array<std::array<uint8_t, 256>, 4> keyTables{};  // the kit's key of each keycode, per layout group
  bool keyTablesMade = false;
  bool keyboardChanged = false;         // a layout change came since the tables were made: made again at once
  int xkbEventType = -1;                // XKB's events, once selected (at the first key)
  int group = 0;                        // the layout group active at the last key
  std::array<bool, 256> keycodeHeld{};  // by the events this window was sent
  std::array<uint8_t, 256> heldAs{};    // the kit's key each held keycode went down as
  std::vector<backend::KeyEvent> keyEvents;
  unsigned buttonsHeld = 0;
  bool focusJustGained = false;

  // The picture (x11_present.cpp).
  GC gc = nullptr;
  bool canShare = false;  // the server can read our memory
  int completionType = -1;
  XImage* image = nullptr;        // the scaled picture's size, in the visual's pixels
  std::vector<uint32_t> staging;  // the scaled picture as 0x00RRGGBB, while convert
  screen_fit::Rect place;         // where the image lies in the window
  XShmSegmentInfo segment{};
  bool shared = false;
  int unread = 0;  // shared-memory puts the server has not yet said it has read
  // The picture last presented, which the kit keeps until the next present: shown again at a new size.
  const uint32_t* shownPixels = nullptr;
  bool drawn = false;  // the image holds all of the last picture
  bool exposed = false;
  bool anySent = false;
  std::vector<XRectangle> rects;
  std::thread warmUp;  // touching the image's pages
};
extern State state;

// Forgets everything the window held; called once it is closed (every resource freed, every thread joined).
void Reset();

// An X error on the requests made while it lives is caught, not fatal: for requests that may fail
// without harm (a shared-memory segment a remote server cannot reach, a window that is gone).
class ErrorTrap {
 public:
  ErrorTrap();
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits for the server to answer everything asked so far; true when one of the answers was an error.
  bool SyncAndCheck();

 private:
  int (*previous_)(Display*, XErrorEvent*);
};

// x11_window.cpp: the window's own business.
// Opens the window and shows it; false, with why, when there is no display to open it on.
bool OpenWindow(const backend::WindowSettings& settings, std::string& why);
// Closes the window and the connection; true when the connection had been lost.
bool CloseWindow();
// A message from the window manager (WM_PROTOCOLS); true when the player asked the window to close.
bool HandleWindowMessage(const XClientMessageEvent& message);
// The window has moved or changed its size (told relative to the frame, or the screen when no window
// manager frames it); true when its size has changed.
bool HandleConfigure(const XConfigureEvent& event);
// The window manager's idea of the window's state (fullscreen or not) has changed.
void HandlePropertyChange(const XPropertyEvent& event);
// The screen or its monitors have changed (the root's ConfigureNotify, RandR's events): true when the
// event was one of those.
bool HandleScreenChange(XEvent& event);
// After the events in hand: the monitors read again if they changed, and a window whose monitor went away
// put on one that is there; a fullscreen window that no window manager fits made the size of its monitor.
void FollowMonitors();
// The window has been put in a window manager's frame, or back on the root (the window manager let it go).
void HandleReparent(const XReparentEvent& event);
// The window has been unmapped or mapped again. Mapped again on the root after it lost the keyboard by
// being unmapped (its window manager died, the focus fell to the pointer or to nothing), it takes the
// keyboard back unless another window holds it now.
void HandleMapped(bool mapped);
// The pointer is at (x, y) in the window: hidden in fullscreen while it is over the picture.
void PointerAt(int x, int y);
// The window's size or fullscreen state has changed: where the pointer is may now hide it or show it.
void UpdateCursor();

// x11_events.cpp: the window's messages. Handles one event; true when it is one that a wait for input
// ends for (the game's input may have changed).
bool HandleEvent(XEvent& event);
// From then on each kind of X error is said once and the game goes on, and a lost connection to the server
// closes the window: Xlib never ends the process.
void WatchForErrors();

// x11_present.cpp: the picture in the window.
void OpenPresent();
void ClosePresent();
// The server asks for (part of) the window to be drawn again; the first time, the window is shown.
void HandleExpose();
// The window's size has changed: the last picture again, at the new size.
void Redraw();
// True when the event was the server's word that it has read a shared-memory image.
bool HandleCompletion(const XEvent& event);

// x11_input.cpp: keyboard and mouse.
bool HandleKey(XKeyEvent& event);
void HandleFocusIn();
void HandleFocusOut();
void HandleKeymap(const XKeymapEvent& event);
void HandleButton(const XButtonEvent& event);
void HandleMapping(XMappingEvent& event);
// True for XKB's word that the keyboard or its layout changed (setxkbmap, a desktop's layout menu), which
// is then handled.
bool HandleKeyboardChange(XEvent& event);
// The key tables made again if the keyboard changed: at once, so that the next key already follows the
// new layout.
void ReadChangedKeyboard();

}  // namespace x11
