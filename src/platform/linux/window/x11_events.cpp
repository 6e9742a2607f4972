// x11_events.cpp -- the window's messages and the waits for them: activation, closing (the close button,
// SIGINT and SIGTERM), and the waits that end with the first message, signal or controller change.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/backend.h"
#include "platform/linux/controllers/sdl_controllers.h"
#include "platform/linux/window/x11_internal.h"

namespace x11 {
namespace {

bool closed = false;
bool active = true;
bool resized = false;
bool displayLost = false;

// Xlib's word that the connection to the server is gone (the server ended, the session closed): said
// once, in the game's words.
int SayDisplayLost(Display* lost) {
  if (!displayLost) {
    std::fprintf(stderr, "zorb: the connection to the X display \"%s\" was lost; the game ends\n", DisplayString(lost));
  }
  return 0;
}

// Left to itself, Xlib would end the process from inside the call that met the loss: with the sound's
// thread still running (an abort) and the last second of a recording unwritten. The game ends instead as
// if the window were closed; the calls it makes on the way return at once.
void EndOnDisplayLost(Display*, void*) { displayLost = closed = true; }

// SIGINT and SIGTERM close the window as its close button does. The handler writes to a pipe that
// every wait watches beside the X connection, so a signal ends a wait at once.
int signalPipe[2] = {-1, -1};
constexpr int kClosingSignals[] = {SIGINT, SIGTERM};
struct sigaction previousActions[2];
bool handlerInstalled[2] = {false, false};

void OnClosingSignal(int) {
  const int saved = errno;
  const char byte = 1;
  if (write(signalPipe[1], &byte, 1) < 0) {
    // The pipe is full: a close is on its way already.
  }
  errno = saved;
}

void TakeSignals() {
  if (signalPipe[0] < 0) return;
  char bytes[16];
  while (read(signalPipe[0], bytes, sizeof bytes) > 0) closed = true;
}

// Focus changes that only say a grab (a window manager's shortcut) began or ended, or that concern
// windows inside ours, leave the window as active as it was.
bool ChangesActivation(const XFocusChangeEvent& focus) {
  return focus.mode != NotifyGrab && focus.mode != NotifyUngrab && focus.detail != NotifyInferior &&
         focus.detail != NotifyPointer;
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
      active = true;
      return true;
    case FocusOut:
      if (!ChangesActivation(event.xfocus)) return false;
      active = false;
      HandleFocusOut();  // no key stays held while the presses and releases go to another window
      return true;
    case KeymapNotify:
      HandleKeymap(event.xkeymap);
      return false;
    case Expose:
      if (event.xexpose.count == 0) HandleExpose();  // the last of a series: the window is drawn once
      return true;
    case ConfigureNotify:
      if (!HandleConfigure(event.xconfigure)) return false;
      resized = true;  // redrawn once the messages in hand are handled: a drag sends many sizes
      return true;
    case ClientMessage:
      if (!HandleWindowMessage(event.xclient)) return false;
      closed = true;
      return true;
    case PropertyNotify:
      HandlePropertyChange(event.xproperty);
      return false;
    case MappingNotify:
      HandleMapping(event.xmapping);
      return false;
    default:
      HandleCompletion(event);
      return false;
  }
}

void ResetEvents() {
  closed = false;
  active = true;  // until the window manager says otherwise: without one, no focus events come
  resized = false;
}

void WatchForLostDisplay() {
  displayLost = false;
  XSetIOErrorHandler(SayDisplayLost);
  XSetIOErrorExitHandler(display, EndOnDisplayLost, nullptr);
}

bool DisplayLost() { return displayLost; }

void StartSignalWatch() {
  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    signalPipe[0] = signalPipe[1] = -1;
    return;
  }
  for (size_t i = 0; i < std::size(kClosingSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnClosingSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A signal that the player's shell ignores (nohup) or that someone else handles stays theirs.
    handlerInstalled[i] = sigaction(kClosingSignals[i], nullptr, &previousActions[i]) == 0 &&
                          previousActions[i].sa_handler == SIG_DFL &&
                          sigaction(kClosingSignals[i], &action, nullptr) == 0;
  }
}

void StopSignalWatch() {
  for (size_t i = 0; i < std::size(kClosingSignals); ++i) {
    if (handlerInstalled[i]) sigaction(kClosingSignals[i], &previousActions[i], nullptr);
    handlerInstalled[i] = false;
  }
  for (int& fd : signalPipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// Handles everything that has arrived; true when something arrived that a wait for input ends for.
bool PumpAll() {
  if (!display) return false;
  bool woke = false;
  const bool wasClosed = closed;
  TakeSignals();
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    woke = HandleEvent(event) || woke;
  }
  if (resized) {
    resized = false;
    Redraw();  // however long the game waits before its next frame
    UpdateCursor();
  }
  sdl_controllers::Pump();
  return woke || closed != wasClosed;
}

// Sleeps until the X connection, a signal or a controller has something, or for timeoutMicros.
void AwaitActivity(int64_t timeoutMicros) {
  XFlush(display);
  pollfd watched[3] = {{ConnectionNumber(display), POLLIN, 0},
                       {signalPipe[0], POLLIN, 0},
                       {sdl_controllers::WatchDescriptor(), POLLIN, 0}};
  const int64_t interval = sdl_controllers::PollIntervalMicros();
  if (interval > 0 && interval < timeoutMicros) timeoutMicros = interval;  // an attached controller is read
  poll(watched, 3, static_cast<int>((timeoutMicros + 999) / 1000));
}

}  // namespace x11

namespace backend {

void Pump() { x11::PumpAll(); }

void WaitForEvents(int64_t deadline) {
  const int64_t left = deadline - NowMicros();
  if (left <= 0 || !x11::display) return Pump();
  // Whatever has arrived already ends the wait at once.
  if (x11::PumpAll() || x11::closed) return;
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

bool WindowClosed() { return x11::closed; }
bool WindowActive() { return x11::active; }

}  // namespace backend
