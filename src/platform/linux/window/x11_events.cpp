// x11_events.cpp -- the window's messages and the waits for them: activation, closing (the close button,
// SIGINT and SIGTERM), and the waits that end with the first message, signal or controller change.
#include <poll.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/common/closing_signals.h"
#include "platform/linux/controllers/sdl_controllers.h"
#include "platform/linux/window/x11_state.h"
#include "platform/messages.h"

namespace x11 {
namespace {

// Xlib's word that the connection to the server is gone (the server ended, the session closed): said
// once, in the game's words.
int SayDisplayLost(Display* lost) {
  messages::Say(
      messages::Kind::kDisplayLost,
      messages::Formatted("the connection to the X display \"%s\" was lost; the game ends", DisplayString(lost)));
  return 0;
}

// Left to itself, Xlib would end the process from inside the call that met the loss: with the sound's
// thread still running (an abort) and the last second of a recording unwritten. The game ends instead as
// if the window were closed; the calls it makes on the way return at once.
void EndOnDisplayLost(Display*, void*) { state.displayLost = state.closed = true; }

// Says an error once for each kind (a request that fails once tends to fail at every frame), with the
// request and the resource.
void Say(Display* display, const XErrorEvent& error) {
  char what[160] = {}, request[80] = {}, number[16];
  XGetErrorText(display, error.error_code, what, sizeof what);
  std::snprintf(number, sizeof number, "%d", error.request_code);
  XGetErrorDatabaseText(display, "XRequest", number, number, request, sizeof request);
  // Core requests are numbered below 128; an extension's own request is its minor code.
  if (error.request_code >= 128) {
    std::snprintf(request + std::strlen(request), sizeof request - std::strlen(request), ".%d", error.minor_code);
  }
  messages::Say(messages::Kind::kXError,
                messages::Formatted("the X server refused a request (%s, request %s, resource 0x%lx); the game goes on",
                                    what, request, error.resourceid),
                messages::Formatted("%d %d %d", error.error_code, error.request_code, error.minor_code));
}

// Xlib's default for any other error prints it and ends the process from inside the call that met it,
// with the sound's thread running (an abort). An error means one request failed, nothing more: it is said
// once, with the request and the resource, and the game goes on. Errors about the window after another
// client destroyed it are the expected echo of that destruction, which ends the game as a close does; an
// error about the window can come while that DestroyNotify still waits in the queue (Xlib reports errors
// as it reads them, events when asked), so it is judged once the events in hand are handled.
int SayError(Display* display, XErrorEvent* error) {
  if (error->resourceid == state.destroyed && state.destroyed != 0) return 0;
  if (error->resourceid == state.window && state.window != 0) {
    if (state.errorsOnWindow.size() < 64) state.errorsOnWindow.push_back(*error);
    return 0;
  }
  Say(display, *error);
  return 0;
}

// The errors about the window, now that the events that came before them are handled.
void SayErrorsOnWindow() {
  for (const XErrorEvent& error : state.errorsOnWindow) {
    if (error.resourceid != state.destroyed) Say(state.display, error);
  }
  state.errorsOnWindow.clear();
}

// Focus changes that only say a grab (a window manager's shortcut) began or ended, or that concern
// windows inside ours, leave the window as active as it was. The others say whether the keys come to the
// window: given the focus, or holding the pointer while the focus follows it (NotifyPointer: the focus
// is PointerRoot or the root, as when the window manager has died or there is none).
bool ChangesActivation(const XFocusChangeEvent& focus) {
  return focus.mode != NotifyGrab && focus.mode != NotifyUngrab && focus.detail != NotifyInferior;
}

// Handles everything that has arrived; true when something arrived that a wait for input ends for.
bool PumpAll() {
  if (!state.display) return false;
  bool woke = false;
  const bool wasClosed = state.closed;
  if (closing_signals::Take()) state.closed = true;
  while (XPending(state.display)) {
    XEvent event;
    XNextEvent(state.display, &event);
    woke = HandleEvent(event) || woke;
  }
  SayErrorsOnWindow();
  ReadChangedKeyboard();
  FollowMonitors();
  if (state.resized) {
    state.resized = false;
    Redraw();  // however long the game waits before its next frame
    UpdateCursor();
  }
  sdl_controllers::Pump();
  return woke || state.closed != wasClosed;
}

// Sleeps until the X connection, a signal or a controller has something, or for timeoutMicros.
void AwaitActivity(int64_t timeoutMicros) {
  XFlush(state.display);
  pollfd watched[3] = {{ConnectionNumber(state.display), POLLIN, 0},
                       {closing_signals::WakeDescriptor(), POLLIN, 0},
                       {sdl_controllers::WatchDescriptor(), POLLIN, 0}};
  const int64_t interval = sdl_controllers::PollIntervalMicros();
  if (interval > 0 && interval < timeoutMicros) timeoutMicros = interval;  // an attached controller is read
  poll(watched, 3, static_cast<int>((timeoutMicros + 999) / 1000));
}

}  // namespace

bool HandleEvent(XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return HandleKey(event.xkey);
    case ButtonPress:
    case ButtonRelease:
      HandleButton(event.xbutton);
      PointerAt(event.xbutton.x, event.xbutton.y);
      return true;
    case MotionNotify:
      PointerAt(event.xmotion.x, event.xmotion.y);
      return true;
    case EnterNotify:
      PointerAt(event.xcrossing.x, event.xcrossing.y);
      return false;
    case FocusIn:
      HandleFocusIn();
      if (!ChangesActivation(event.xfocus)) return false;
      state.active = true;
      return true;
    case FocusOut:
      if (!ChangesActivation(event.xfocus)) return false;
      state.active = false;
      HandleFocusOut();  // no key stays held while the presses and releases go to another window
      return true;
    case KeymapNotify:
      HandleKeymap(event.xkeymap);
      return false;
    case Expose:
      if (event.xexpose.count == 0) HandleExpose();  // the last of a series: the window is drawn once
      return true;
    case ConfigureNotify:
      if (HandleScreenChange(event) || !HandleConfigure(event.xconfigure)) return false;
      state.resized = true;  // redrawn once the messages in hand are handled: a drag sends many sizes
      return true;
    case ReparentNotify:
      if (event.xreparent.window == state.window) HandleReparent(event.xreparent);
      return false;
    case UnmapNotify:
      if (event.xunmap.window == state.window) HandleMapped(false);
      return false;
    case MapNotify:
      if (event.xmap.window == state.window) HandleMapped(true);
      return false;
    case DestroyNotify:
      if (event.xdestroywindow.window != state.window) return false;
      // Another client (xdotool windowclose, a window manager's kill) destroyed it: the game ends as when
      // the player closes it, and asks nothing more of a window that is gone.
      state.destroyed = state.window;
      state.window = 0;
      state.closed = true;
      return true;
    case ClientMessage:
      if (!HandleWindowMessage(event.xclient)) return false;
      state.closed = true;
      return true;
    case PropertyNotify:
      HandlePropertyChange(event.xproperty);
      return false;
    case MappingNotify:
      HandleMapping(event.xmapping);
      return false;
    default:
      if (HandleKeyboardChange(event) || HandleScreenChange(event)) return false;
      HandleCompletion(event);
      return false;
  }
}

void WatchForErrors() {
  XSetErrorHandler(SayError);
  XSetIOErrorHandler(SayDisplayLost);
  XSetIOErrorExitHandler(state.display, EndOnDisplayLost, nullptr);
}

}  // namespace x11

namespace backend {

void Pump() { x11::PumpAll(); }

void WaitForEvents(int64_t deadline) {
  const int64_t left = deadline - NowMicros();
  if (left <= 0 || !x11::state.display) return Pump();
  // Whatever has arrived already ends the wait at once.
  if (x11::PumpAll() || x11::state.closed) return;
  x11::AwaitActivity(left);
  x11::PumpAll();
}

void IdlePoll() {
  // Input changes only with an event, so waiting for one costs nothing and loses nothing (an attached
  // controller is read at its own interval, and a signal wakes the wait too). The timeout is only a
  // backstop, long enough that a game waiting for keys to be let go wakes no more often than one
  // showing its frames.
  WaitForEvents(NowMicros() + 100'000);
}

bool WindowClosed() { return x11::state.closed; }
bool WindowActive() { return x11::state.active; }

}  // namespace backend
