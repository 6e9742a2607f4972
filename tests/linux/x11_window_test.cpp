// x11_window_test.cpp -- the Linux backend's window on an X server of its own (Xvfb, no window manager),
// where a test can see what no player can: the events it is fed, the errors that come back, the focus,
// and what another client (here a second connection, playing a window manager or a layout switcher) does
// to the window and the keyboard.
// GoogleTest before Xlib, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>
// (the rest)
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/linux/window/x11_state.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using x11::state;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// One Xvfb for the test program, on a display number it chooses itself.
class XServer {
 public:
  static void Start() {
    if (pid_ > 0) return;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    const std::string size = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",  "0",
                          size.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(spawned, 0) << "Xvfb cannot be started";
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    std::atexit(Stop);
  }

 private:
  static void Stop() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  static inline pid_t pid_ = 0;
};

// Pumps the window's events until the condition holds (at most 5 s).
bool PumpUntil(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!condition() && Clock::now() < deadline) {
    backend::WaitForEvents(backend::NowMicros() + 10'000);
  }
  return condition();
}

class X11Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { XServer::Start(); }

  void SetUp() override {
    backend::WindowSettings settings;
    settings.title = "zorb";
    settings.scale = 1;
    std::string why;
    ASSERT_TRUE(backend::Open(settings, why)) << why;
    window_ = state.window;
    // Another client of the same server: what a window manager, xdotool or setxkbmap would do.
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
    ASSERT_TRUE(PumpUntil([] { return state.exposed; })) << "the window was never shown";
  }

  void TearDown() override {
    if (other_) XCloseDisplay(other_);
    backend::Close();
  }

  // What the game's own connection holds as the keyboard focus.
  // A window of its own again, for the next case of a test.
  void Reopen() {
    TearDown();
    other_ = nullptr;
    SetUp();
  }

  ::Window Focus() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(state.display, &focus, &revert);
    return focus;
  }

  // Fullscreen twice and back, the window's place and size seen by the server.
  void FullscreenAndBack();

  ::Window window_ = 0;
  Display* other_ = nullptr;
};

// A focus event as the server sends it to the window.
XEvent FocusEvent(int type, int mode, int detail) {
  XEvent event{};
  event.xfocus.type = type;
  event.xfocus.display = state.display;
  event.xfocus.window = state.window;
  event.xfocus.mode = mode;
  event.xfocus.detail = detail;
  return event;
}

// A key event of that keycode, as the server sends it to the window.
XEvent KeyEvent(int type, unsigned keycode) {
  XEvent event{};
  event.xkey.type = type;
  event.xkey.display = state.display;
  event.xkey.window = state.window;
  event.xkey.keycode = keycode;
  event.xkey.time = static_cast<Time>(backend::NowMicros() / 1000);
  event.xkey.same_screen = True;
  return event;
}

std::vector<backend::KeyEvent> Taken() {
  std::vector<backend::KeyEvent> events;
  backend::TakeKeyEvents(events);
  return events;
}

struct FocusCase {
  const char* name;
  bool activeBefore;
  int type;
  int mode;
  int detail;
  bool activeAfter;
};

class FocusChanges : public X11Window, public ::testing::WithParamInterface<FocusCase> {};

// The window is active while the keys come to it: given the focus, or holding the pointer while the focus
// follows the pointer (PointerRoot, the focus on the root: as when a window manager dies). A grab (a
// window manager's shortcut) and focus moving inside the window change nothing.
TEST_P(FocusChanges, MakeTheWindowActiveWhenTheKeysComeToIt) {
  const FocusCase& c = GetParam();
  XEvent before = FocusEvent(c.activeBefore ? FocusIn : FocusOut, NotifyNormal, NotifyNonlinear);
  x11::HandleEvent(before);
  ASSERT_EQ(backend::WindowActive(), c.activeBefore);
  XEvent event = FocusEvent(c.type, c.mode, c.detail);
  x11::HandleEvent(event);
  EXPECT_EQ(backend::WindowActive(), c.activeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Events, FocusChanges,
    ::testing::Values(FocusCase{"GivenTheFocus", false, FocusIn, NotifyNormal, NotifyNonlinear, true},
                      FocusCase{"FocusGivenToAnother", true, FocusOut, NotifyNormal, NotifyNonlinear, false},
                      FocusCase{"FocusRevertsToThePointerInIt", false, FocusIn, NotifyNormal, NotifyPointer, true},
                      FocusCase{"PointerLeavesWhileFocusFollowsIt", true, FocusOut, NotifyNormal, NotifyPointer, false},
                      FocusCase{"ShortcutGrabsTheKeyboard", true, FocusOut, NotifyGrab, NotifyNonlinear, true},
                      FocusCase{"ShortcutLetsGo", false, FocusIn, NotifyUngrab, NotifyNonlinear, false},
                      FocusCase{"FocusMovesInside", true, FocusOut, NotifyNormal, NotifyInferior, true}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// Another client (xdotool windowclose, a window manager's kill) destroys the window: the game ends as a
// close does, and the errors its requests in flight then meet are the expected echo, said nowhere, whether
// they come after the DestroyNotify was handled or while it still waits in the queue.
TEST_F(X11Window, ErrorsOnTheWindowAnotherClientDestroyedAreNotSaid) {
  for (const bool handledFirst : {true, false}) {
    SCOPED_TRACE(handledFirst ? "the DestroyNotify handled first" : "the DestroyNotify still queued");
    if (!handledFirst) Reopen();
    ::testing::internal::CaptureStderr();
    XDestroyWindow(other_, window_);
    XSync(other_, False);
    if (handledFirst) {
      EXPECT_TRUE(PumpUntil([] { return backend::WindowClosed(); }));
    } else {
      XSync(state.display, False);  // the DestroyNotify is read into the queue, and not handled
    }
    // Requests made before the game learnt of it: drawing, the cursor.
    XClearArea(state.display, window_, 0, 0, 10, 10, False);
    XDefineCursor(state.display, window_, None);
    XSync(state.display, False);
    EXPECT_TRUE(PumpUntil([] { return backend::WindowClosed(); }));
    backend::Pump();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

// Any other error means that one request failed: said once, in one line, and the game goes on.
TEST_F(X11Window, AnyOtherErrorIsSaidOnceAndTheGameGoesOn) {
  ::testing::internal::CaptureStderr();
  const ::Window none = window_ + 0x1000;
  for (int i = 0; i < 3; ++i) {
    XClearArea(state.display, none, 0, 0, 10, 10, False);
    XSync(state.display, False);
    backend::Pump();
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("zorb: the X server refused a request (BadWindow", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(backend::WindowClosed());
}

// The window manager dies with the game's window in its frame: the server takes the window back to the
// root, and the focus falls to the pointer (PointerRoot) or to nothing (the frame it reverted to is gone).
// The game had the keyboard: it takes the focus back, and plays on wherever the pointer is.
TEST_F(X11Window, AWindowManagerThatDiesLeavesTheGameTheFocus) {
  struct Case {
    const char* name;
    int revertTo;
    bool pointerInWindow;
  };
  for (const Case& c :
       {Case{"to the pointer, in the window", RevertToPointerRoot, true},
        Case{"to the pointer, elsewhere", RevertToPointerRoot, false}, Case{"to nothing", RevertToParent, true}}) {
    SCOPED_TRACE(c.name);
    if (!other_) Reopen();
    const ::Window root = DefaultRootWindow(other_);
    const ::Window frame = XCreateSimpleWindow(other_, root, 100, 100, 660, 510, 1, 0, 0);
    XAddToSaveSet(other_, window_);
    XReparentWindow(other_, window_, frame, 10, 20);
    XMapWindow(other_, frame);
    XSync(other_, False);
    XWarpPointer(other_, None, root, 0, 0, 0, 0, c.pointerInWindow ? 300 : 1200, c.pointerInWindow ? 300 : 1000);
    XSetInputFocus(other_, window_, c.revertTo, CurrentTime);
    XSync(other_, False);
    ASSERT_TRUE(PumpUntil([this] { return Focus() == window_ && backend::WindowActive(); }));
    XCloseDisplay(other_);  // the window manager dies
    other_ = nullptr;
    EXPECT_TRUE(PumpUntil([this] { return Focus() == window_; })) << "focus " << Focus();
    EXPECT_TRUE(PumpUntil([] { return backend::WindowActive(); }));
    EXPECT_FALSE(backend::WindowClosed());
  }
}

// The keycode where a US keyboard has that key (the server's own keymap).
KeyCode KeycodeOf(KeySym symbol) { return XKeysymToKeycode(state.display, symbol); }

// Loads a whole keymap as setxkbmap does (the server compiles it), from the connection of a layout
// switcher; false when the server cannot.
bool LoadKeymap(Display* display, const char* keycodes, const char* symbols) {
  XkbComponentNamesRec names{};
  names.keycodes = const_cast<char*>(keycodes);
  names.types = const_cast<char*>("complete");
  names.compat = const_cast<char*>("complete");
  names.symbols = const_cast<char*>(symbols);
  XkbDescPtr loaded = XkbGetKeyboardByName(display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask,
                                           XkbGBN_AllComponentsMask & ~XkbGBN_GeometryMask, True);
  if (loaded) XkbFreeKeyboard(loaded, XkbAllComponentsMask, True);
  XSync(display, False);
  return loaded != nullptr;
}

constexpr char kQwerty[] = "evdev+aliases(qwerty)";
constexpr char kUs[] = "pc+us+inet(evdev)";

// A layout switcher changes what the keys type while the game runs: the game's next key follows the new
// layout, whichever way the server tells of it (a core MappingNotify for a key's symbols changed, as
// xmodmap does; XKB's new-keyboard notify for a whole keymap loaded, as setxkbmap and the desktops' layout
// menus do).
TEST_F(X11Window, AKeyboardLayoutChangedWhileTheGameRunsIsFollowedAtOnce) {
  const KeyCode z = KeycodeOf(XK_z);
  XEvent press = KeyEvent(KeyPress, z), release = KeyEvent(KeyRelease, z);
  auto tap = [&] {
    press.xkey.time += 100;
    release.xkey.time += 100;
    x11::HandleEvent(press);
    x11::HandleEvent(release);
    const std::vector<backend::KeyEvent> events = Taken();
    return events.size() == 2 ? events[0].key : -1;
  };
  // Where a US keyboard has Z, AZERTY types w.
  const std::function<void()> ways[] = {[&] {
                                          int perKeycode = 0;
                                          XFree(XGetKeyboardMapping(other_, z, 1, &perKeycode));
                                          std::vector<KeySym> typed(static_cast<size_t>(perKeycode), XK_w);
                                          XChangeKeyboardMapping(other_, z, perKeycode, typed.data(), 1);
                                        },
                                        [&] {
                                          ASSERT_TRUE(LoadKeymap(other_, "evdev+aliases(azerty)", "pc+fr+inet(evdev)"))
                                              << "the server cannot load a French keymap";
                                        }};
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "a core mapping change" : "a new keyboard");
    if (way > 0) Reopen();
    EXPECT_EQ(tap(), KEY_INPUT_Z);
    ways[way]();
    XSync(other_, False);
    XSync(state.display, False);
    backend::Pump();
    EXPECT_EQ(tap(), KEY_INPUT_W) << "the key still types the old layout's letter";
    LoadKeymap(other_, kQwerty, kUs);  // the US layout again, for the next case
  }
}

// The keys as the game reads them: a key held when the focus goes is let go (its release goes to another
// window), and a server that sends a release and a press at the same moment for a held key's repeat
// gives no second press.
TEST_F(X11Window, KeysHeldWhenTheFocusGoesAreLetGoAndRepeatsAreNoPresses) {
  const KeyCode z = KeycodeOf(XK_z);
  XEvent press = KeyEvent(KeyPress, z);
  x11::HandleEvent(press);
  XEvent repeatRelease = KeyEvent(KeyRelease, z), repeatPress = KeyEvent(KeyPress, z);
  repeatRelease.xkey.time = repeatPress.xkey.time = press.xkey.time + 500;
  XPutBackEvent(state.display, &repeatPress);
  x11::HandleEvent(repeatRelease);
  std::array<bool, 256> held{};
  backend::ReadKeyboard(held);
  EXPECT_TRUE(held[KEY_INPUT_Z]) << "a repeat let the key go";
  std::vector<backend::KeyEvent> events = Taken();
  ASSERT_EQ(events.size(), 1u) << "a repeat counted as a press";
  XEvent focusOut = FocusEvent(FocusOut, NotifyNormal, NotifyNonlinear);
  x11::HandleEvent(focusOut);
  backend::ReadKeyboard(held);
  EXPECT_FALSE(held[KEY_INPUT_Z]) << "held while the keys go to another window";
  events = Taken();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, KEY_INPUT_Z);
  EXPECT_FALSE(events[0].down);
}

// The focus comes back while keys are held (Alt+Tab back, a click on the window while typing elsewhere):
// a modifier held counts (Alt held on coming back counts with Enter), a key whose press went to another
// window does not (coming back with Space held starts no level).
TEST_F(X11Window, OfTheKeysHeldAsTheFocusComesBackOnlyModifiersCount) {
  XEvent out = FocusEvent(FocusOut, NotifyNormal, NotifyNonlinear),
         in = FocusEvent(FocusIn, NotifyNormal, NotifyNonlinear);
  x11::HandleEvent(out);
  x11::HandleEvent(in);
  XEvent keymap{};
  keymap.xkeymap.type = KeymapNotify;
  keymap.xkeymap.display = state.display;
  keymap.xkeymap.window = state.window;
  for (const KeyCode key : {KeycodeOf(XK_space), KeycodeOf(XK_Alt_L)}) {
    keymap.xkeymap.key_vector[key / 8] = static_cast<char>(keymap.xkeymap.key_vector[key / 8] | (1 << (key % 8)));
  }
  x11::HandleEvent(keymap);
  std::array<bool, 256> held{};
  backend::ReadKeyboard(held);
  EXPECT_FALSE(held[KEY_INPUT_SPACE]) << "a key pressed in another window counts here";
  EXPECT_TRUE(held[KEY_INPUT_LALT]) << "Alt held on coming back does not count";
}

// A key is let go as the key it went down as, whichever layout group is active by then: with US and
// French groups, the key at US Z goes down as Z and comes up with the French group active (where it
// types w), and nothing stays held.
TEST_F(X11Window, AKeyLetGoInAnotherGroupIsLetGoAsItWentDown) {
  ASSERT_TRUE(LoadKeymap(other_, kQwerty, "pc+us+fr:2+inet(evdev)")) << "the server cannot load a US and French keymap";
  XSync(state.display, False);
  backend::Pump();
  const KeyCode z = KeycodeOf(XK_z);
  XEvent press = KeyEvent(KeyPress, z), release = KeyEvent(KeyRelease, z);
  release.xkey.time += 100;
  release.xkey.state = XkbBuildCoreState(0, 1);  // the second group active
  x11::HandleEvent(press);
  x11::HandleEvent(release);
  std::array<bool, 256> held{};
  backend::ReadKeyboard(held);
  EXPECT_EQ(std::count(held.begin(), held.end(), true), 0) << "a key stays held";
  const std::vector<backend::KeyEvent> events = Taken();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].key, KEY_INPUT_Z);
  LoadKeymap(other_, kQwerty, kUs);
}

// Without a window manager, fullscreen is the window made as large as its monitor, and back it goes to
// the place and size it had; so too after a window manager died and left its word on the root that it
// makes windows fullscreen (its check window, which is gone).
TEST_F(X11Window, FullscreenWithoutAWindowManagerCoversTheMonitorAndComesBack) {
  for (const bool deadManagersWord : {false, true}) {
    SCOPED_TRACE(deadManagersWord ? "a dead window manager's properties on the root" : "no window manager");
    if (deadManagersWord) {
      Reopen();
      const ::Window root = DefaultRootWindow(other_);
      const ::Window gone = XCreateSimpleWindow(other_, root, 0, 0, 1, 1, 0, 0, 0);
      XDestroyWindow(other_, gone);
      const Atom check = XInternAtom(other_, "_NET_SUPPORTING_WM_CHECK", False);
      const Atom supported = XInternAtom(other_, "_NET_SUPPORTED", False);
      const Atom fullscreen = XInternAtom(other_, "_NET_WM_STATE_FULLSCREEN", False);
      XChangeProperty(other_, root, check, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&gone), 1);
      XChangeProperty(other_, root, supported, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&fullscreen), 1);
      XSync(other_, False);
    }
    FullscreenAndBack();
  }
}

void X11Window::FullscreenAndBack() {
  auto geometry = [] {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(state.display, state.window, &root, &x, &y, &width, &height, &border, &depth);
    return std::vector<int>{x, y, static_cast<int>(width), static_cast<int>(height)};
  };
  const std::vector<int> windowed = geometry();
  ASSERT_EQ((std::vector<int>{windowed[2], windowed[3]}), (std::vector<int>{640, 480}));
  for (int round = 0; round < 2; ++round) {
    backend::SetFullscreen(true);
    XSync(state.display, False);
    EXPECT_EQ(geometry(), (std::vector<int>{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_TRUE(backend::Fullscreen());
    backend::SetFullscreen(false);
    XSync(state.display, False);
    EXPECT_EQ(geometry(), windowed) << "round " << round;
  }
  const ::Window root = DefaultRootWindow(other_);
  XDeleteProperty(other_, root, XInternAtom(other_, "_NET_SUPPORTING_WM_CHECK", False));
  XDeleteProperty(other_, root, XInternAtom(other_, "_NET_SUPPORTED", False));
  XSync(other_, False);
}

// A picture of stripes that tell its parts apart: red every other 80 columns, else green above and blue
// below the middle.
std::vector<uint32_t> StripedPicture() {
  std::vector<uint32_t> picture(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      picture[static_cast<size_t>(y) * 640 + x] = (x / 80 % 2) ? 0xFF0000u : (y < 240 ? 0x00FF00u : 0x0000FFu);
  }
  return picture;
}

// The colour the window shows at (x, y), as the server has it.
unsigned long ShownAt(int x, int y) {
  XImage* image = XGetImage(state.display, state.window, x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xDEADu;
  if (image) XDestroyImage(image);
  return pixel;
}

// What the window shows after a present, and again at a new size: the picture, scaled and centred.
TEST_F(X11Window, APresentedPictureIsShownAndShownAgainAtANewSize) {
  std::vector<uint32_t> picture = StripedPicture();
  ASSERT_TRUE(backend::Present(picture.data(), {{0, 480}}));
  EXPECT_EQ(ShownAt(10, 10), 0x00FF00u);
  EXPECT_EQ(ShownAt(90, 10), 0xFF0000u);
  EXPECT_EQ(ShownAt(10, 400), 0x0000FFu);
  // Two rows changed apart: each is sent, and the rest stays.
  std::fill_n(picture.begin() + 100 * 640, 640, 0xFFFFFFu);
  std::fill_n(picture.begin() + 300 * 640, 640, 0xFFFFFFu);
  ASSERT_TRUE(backend::Present(picture.data(), {{100, 101}, {300, 301}}));
  EXPECT_EQ(ShownAt(10, 100), 0xFFFFFFu);
  EXPECT_EQ(ShownAt(10, 300), 0xFFFFFFu);
  EXPECT_EQ(ShownAt(10, 301), 0x0000FFu);
  // Made twice as large by another client: the last picture at twice its size, without another present.
  XResizeWindow(other_, window_, 1280, 960);
  XSync(other_, False);
  ASSERT_TRUE(PumpUntil([] { return state.geometry.width == 1280; }));
  XSync(state.display, False);
  EXPECT_EQ(ShownAt(170, 10), 0xFF0000u);
  EXPECT_EQ(ShownAt(10, 601), 0xFFFFFFu);
  EXPECT_EQ(ShownAt(10, 603), 0x0000FFu);
}

// Another window over the game's goes away (a menu, a dialog, a window dragged across it): the server
// asks for what it uncovered, and the last picture is drawn there again while the game waits (on the
// title, say), without another present.
TEST_F(X11Window, WhatAnotherWindowUncoveredIsDrawnAgain) {
  const std::vector<uint32_t> picture = StripedPicture();
  ASSERT_TRUE(backend::Present(picture.data(), {{0, 480}}));
  ASSERT_EQ(ShownAt(90, 10), 0xFF0000u);
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(other_, window_, DefaultRootWindow(other_), 0, 0, &x, &y, &child);
  const ::Window cover = XCreateSimpleWindow(other_, DefaultRootWindow(other_), x, y, 320, 240, 0, 0, 0xFFFFFF);
  XMapRaised(other_, cover);
  XSync(other_, False);
  backend::Pump();
  XDestroyWindow(other_, cover);
  XSync(other_, False);
  EXPECT_TRUE(PumpUntil([] { return ShownAt(90, 10) == 0xFF0000u && ShownAt(10, 10) == 0x00FF00u; }))
      << "shows " << std::hex << ShownAt(90, 10) << " where the picture is red";
}

// A window manager asks whether the game still answers (_NET_WM_PING); the game answers at once, or the
// window manager takes it for hung and offers to kill it.
TEST_F(X11Window, AWindowManagersPingIsAnswered) {
  const ::Window root = DefaultRootWindow(other_);
  XSelectInput(other_, root, SubstructureNotifyMask);
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window_;
  ping.xclient.message_type = XInternAtom(other_, "WM_PROTOCOLS", False);
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(XInternAtom(other_, "_NET_WM_PING", False));
  ping.xclient.data.l[1] = 4242;  // the window manager's timestamp, which comes back
  ping.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(other_, window_, False, NoEventMask, &ping);
  XSync(other_, False);
  XEvent reply{};
  bool replied = false;  // (the condition is asked once more at the end)
  const bool answered = PumpUntil([&] {
    XSync(other_, False);
    replied = replied || XCheckTypedWindowEvent(other_, root, ClientMessage, &reply);
    return replied;
  });
  ASSERT_TRUE(answered) << "the ping was never answered";
  EXPECT_EQ(reply.xclient.data.l[0], ping.xclient.data.l[0]);
  EXPECT_EQ(reply.xclient.data.l[1], 4242);
  EXPECT_EQ(static_cast<::Window>(reply.xclient.data.l[2]), window_);
  EXPECT_FALSE(backend::WindowClosed());
}

}  // namespace
