// x11_internal.h -- what the files of the X11 backend share among themselves.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

// The connection, the window and its visual while the backend is open (null and 0 otherwise), and the
// window's size as the server last told it.
extern Display* display;
extern ::Window window;
extern Visual* visual;
extern int depth;
extern int windowWidth;
extern int windowHeight;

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

// x11_events.cpp: the window's messages. Handles one event; true when it is one that a wait for input
// ends for (the game's input may have changed).
bool HandleEvent(XEvent& event);
void ResetEvents();
void StartSignalWatch();
// From then on a lost connection to the server closes the window rather than ending the process.
void WatchForLostDisplay();
bool DisplayLost();
void StopSignalWatch();

// x11_window.cpp: the window's own business.
// A message from the window manager (WM_PROTOCOLS); true when the player asked the window to close.
bool HandleWindowMessage(const XClientMessageEvent& message);
// The window has moved or changed its size; true when its size has changed.
bool HandleConfigure(const XConfigureEvent& event);
// The window manager's idea of the window's state (fullscreen or not) has changed.
void HandlePropertyChange(const XPropertyEvent& event);
// The pointer is at (x, y) in the window: hidden in fullscreen while it is over the picture.
void PointerAt(int x, int y);
// The window's size or fullscreen state has changed: where the pointer is may now hide it or show it.
void UpdateCursor();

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
void OpenInput();
void CloseInput();
bool HandleKey(XKeyEvent& event);
void HandleFocusIn();
void HandleFocusOut();
void HandleKeymap(const XKeymapEvent& event);
void HandleButton(const XButtonEvent& event);
void HandleMapping(XMappingEvent& event);

}  // namespace x11
