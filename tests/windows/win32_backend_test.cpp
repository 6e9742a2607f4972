// win32_backend_test.cpp -- the Win32 backend in a real window (under Wine in CI): the window's
// look, keys as Windows sends them, closing, repainting, pacing, scaling to any size, fullscreen, XInput
// pads behind a table of states, the MP3 decoder and the glyphs.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/atlas/built_in_atlas.h"
#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/screen_fit.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/system/glyphs_gdi.h"
#include "platform/win32/message_boxes.h"
#include "platform/win32/sound/mp3_decoder.h"
#include "platform/win32/win32_internal.h"

namespace {

constexpr wchar_t kTitle[] = L"ゾルブゲーム";

// Opens the kit's window; null, after a failure, when it cannot be used.
HWND OpenWindow() {
  SetWindowIconID(102);
  SetMainWindowText("ゾルブゲーム");
  EXPECT_EQ(DxLib_Init(), 0);
  HWND window = FindWindowW(nullptr, kTitle);
  EXPECT_NE(window, nullptr);
  // The kit stands still while its window is in the background: better to fail than to wait.
  EXPECT_EQ(GetForegroundWindow(), window) << "the new window did not come to the front";
  return window && GetForegroundWindow() == window ? window : nullptr;
}

// Sends a key as the keyboard driver would: virtual key, scan code and extended flag in lParam.
void Key(HWND window, UINT message, UINT vk, UINT scan, bool extended) {
  LPARAM lParam = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? (1 << 24) : 0);
  if (message == WM_KEYUP) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageW(window, message, vk, lParam);
  WaitTimer(2);  // the message is handled and the millisecond clock moves on to a fresh read
}

// A red band written straight into the back buffer: what the picture holds is not the point where it is
// drawn.
void DrawRedBand() {
  uint32_t* pixels = kit::WritableBackBuffer();
  for (int y = 10; y < 25; ++y) {
    for (int x = 0; x < 50; ++x) pixels[y * kit::kScreenWidth + x] = 0xFF0000;
  }
}

// How many pixels of the band's row the window shows red.
int RedInBand(HWND window) {
  HDC dc = GetDC(window);
  int red = 0;
  for (int x = 0; x < 70; ++x) red += GetPixel(dc, x, 17) == RGB(255, 0, 0);
  ReleaseDC(window, dc);
  return red;
}

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenWindow();
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DxLib_End(); }
  void Key(UINT message, UINT vk, UINT scan, bool extended) { ::Key(window_, message, vk, scan, extended); }

  HWND window_ = nullptr;
};

TEST_F(Win32Window, HasTheTitleIconAndASizableWindow) {
  wchar_t title[64] = {};
  GetWindowTextW(window_, title, 64);
  EXPECT_STREQ(title, kTitle);
  // On the test's 1024 x 768 display twice the picture does not fit: the window opens at its own size.
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_NE(GetClassLongPtrW(window_, GCLP_HICON), 0) << "no icon from resource 102";
}

struct KeyCase {
  const char* name;
  UINT vk;
  UINT scan;
  bool extended;
  int key;   // the KEY_INPUT_* code expected held
  int word;  // the input word expected
};

// One window for all the keys: opening one takes a while under Wine.
class Win32Keys : public ::testing::TestWithParam<KeyCase> {
 protected:
  static void SetUpTestSuite() { window_ = OpenWindow(); }
  static void TearDownTestSuite() { DxLib_End(); }
  void SetUp() override { ASSERT_NE(window_, nullptr); }

  static HWND window_;
};
HWND Win32Keys::window_ = nullptr;

TEST_P(Win32Keys, ReachTheKitAsItsKeyCodes) {
  const KeyCase& c = GetParam();
  Key(window_, WM_KEYDOWN, c.vk, c.scan, c.extended);
  EXPECT_EQ(CheckHitKey(c.key), 1);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), c.word);
  Key(window_, WM_KEYUP, c.vk, c.scan, c.extended);
  EXPECT_EQ(CheckHitKey(c.key), 0);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32Keys,
    ::testing::Values(KeyCase{"DownArrow", VK_DOWN, 0x50, true, KEY_INPUT_DOWN, PAD_INPUT_DOWN},
                      // With Num Lock off the keypad sends the arrows' virtual keys, without the flag.
                      KeyCase{"Keypad2NumLockOff", VK_DOWN, 0x50, false, KEY_INPUT_NUMPAD2, PAD_INPUT_DOWN},
                      KeyCase{"Keypad2NumLockOn", VK_NUMPAD2, 0x50, false, KEY_INPUT_NUMPAD2, PAD_INPUT_DOWN},
                      KeyCase{"Keypad8NumLockOff", VK_UP, 0x48, false, KEY_INPUT_NUMPAD8, PAD_INPUT_UP},
                      KeyCase{"LeftArrow", VK_LEFT, 0x4B, true, KEY_INPUT_LEFT, PAD_INPUT_LEFT},
                      KeyCase{"Keypad6NumLockOff", VK_RIGHT, 0x4D, false, KEY_INPUT_NUMPAD6, PAD_INPUT_RIGHT},
                      // On a French keyboard Z sits where W is on an English one: the letter counts.
                      KeyCase{"ZWhereTheLayoutPutsIt", 'Z', 0x11, false, KEY_INPUT_Z, PAD_INPUT_1},
                      KeyCase{"Escape", VK_ESCAPE, 0x01, false, KEY_INPUT_ESCAPE, PAD_INPUT_9},
                      KeyCase{"Space", VK_SPACE, 0x39, false, KEY_INPUT_SPACE, PAD_INPUT_10},
                      KeyCase{"KeypadEnter", VK_RETURN, 0x1C, true, KEY_INPUT_NUMPADENTER, 0},
                      KeyCase{"Pause", VK_PAUSE, 0x45, false, KEY_INPUT_PAUSE, 0},
                      KeyCase{"NumLock", VK_NUMLOCK, 0x45, true, KEY_INPUT_NUMLOCK, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(Win32Window, KeysHeldWhenTheFocusLeavesAreLetGo) {
  Key(WM_KEYDOWN, 'S', 0x1F, false);
  ASSERT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), PAD_INPUT_5);
  // Its release will go to the window that takes the focus.
  SendMessageW(window_, WM_KILLFOCUS, 0, 0);
  WaitTimer(2);
  EXPECT_EQ(GetJoypadInputState(DX_INPUT_KEY_PAD1), 0);
}

TEST_F(Win32Window, CloseMarksTheWindowClosedAndKeepsItUntilTheEnd) {
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_TRUE(IsWindow(window_)) << "the last frame stays until the kit closes the window";
  EXPECT_EQ(WaitKey(), 0);
  DxLib_End();
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(Win32Window, PresentsTheBackBufferAndPaintsItAgain) {
  DrawRedBand();
  ScreenFlip();
  const int red = RedInBand(window_);
  EXPECT_GT(red, 20);
  HDC dc = GetDC(window_);
  // Something else draws over the window; the repaint brings the last frame back.
  RECT all{0, 0, 640, 480};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  ReleaseDC(window_, dc);
  EXPECT_EQ(RedInBand(window_), red);
}

// Windows often opens a new window behind the one in front (its foreground rules): the game's first frame
// is shown all the same, and only then does the game stand still until the player comes to it.
TEST(Win32FirstFrame, IsShownWhileAnotherWindowIsInFront) {
  SetMainWindowText("ゾルブゲーム");
  ASSERT_EQ(DxLib_Init(), 0);
  HWND game = FindWindowW(nullptr, kTitle);
  ASSERT_NE(game, nullptr);
  // Away from the game's window, so that what the test reads of the game's is the game's.
  HWND other = CreateWindowExW(0, L"STATIC", L"in front", WS_POPUP | WS_VISIBLE | WS_BORDER, 900, 650, 100, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  for (int i = 0; i < 20 && backend::WindowActive(); ++i) {
    EXPECT_EQ(ProcessMessage(), 0);  // no frame shown yet: the game is not held
    Sleep(10);
  }
  ASSERT_FALSE(backend::WindowActive()) << "the other window did not come to the front";
  DrawRedBand();
  ScreenFlip();
  EXPECT_GT(RedInBand(game), 20) << "the first frame did not reach the window in the background";
  DestroyWindow(other);
  DxLib_End();
}

// The manifest makes the program aware of each monitor's DPI, so that Windows does not stretch its window:
// the second form where Windows has it, the first where not (Wine 8).
TEST(Win32Manifest, DeclaresEachMonitorsDpiAware) {
  using Context = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using Awareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto current = windows_api::DllFunction<Context>(user32, "GetThreadDpiAwarenessContext");
  auto awareness = windows_api::DllFunction<Awareness>(user32, "GetAwarenessFromDpiAwarenessContext");
  if (!current || !awareness) GTEST_SKIP() << "a Windows without DPI awareness contexts";
  EXPECT_EQ(awareness(current()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// The client area's pixels as the window shows them, 0x00RRGGBB.
std::vector<uint32_t> ClientPixels(HWND window, int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = windows_api::CreatePixelBitmap(width, height, bits);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ former = SelectObject(memory, bitmap);
  HDC dc = GetDC(window);
  BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width * height);
  SelectObject(memory, former);
  DeleteDC(memory);
  DeleteObject(bitmap);
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

// Pixels that differ from the nearest-source rule: the picture at its place, black around it.
int WrongPixels(const std::vector<uint32_t>& shown, const uint32_t* picture, int width, int height) {
  const screen_fit::Rect place = screen_fit::PicturePlace(width, height);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t expected = 0;
      if (x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height) {
        expected = picture[(y - place.y) * 480 / place.height * 640 + (x - place.x) * 640 / place.width];
      }
      wrong += shown[static_cast<size_t>(y) * width + x] != expected;
    }
  }
  return wrong;
}

TEST_F(Win32Window, ShowsTheWholePictureAtAnySize) {
  // Bands of colour, a new one every few pixels both ways: a pixel from the wrong place shows.
  uint32_t* back = kit::WritableBackBuffer();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      back[y * 640 + x] = static_cast<uint32_t>((x / 3) * 0x10101 ^ (y / 5) * 0x30507) & 0xFFFFFF;
  }
  std::vector<uint32_t> picture(back, back + 640 * 480);
  ScreenFlip();
  // Within the test's 1024 x 768 display, which a window may not outgrow, and wider than the narrowest
  // window with a caption that Windows allows; larger multiples are played
  // on a larger display in the game's own test.
  for (const SIZE client : {SIZE{1000, 700}, SIZE{700, 200}, SIZE{150, 480}, SIZE{641, 481}, SIZE{640, 480}}) {
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    WaitTimer(50);  // no new frame: the window shows the last one at its new size by itself
    const SIZE size = ClientSize(window_);
    ASSERT_EQ(size.cx, client.cx);
    ASSERT_EQ(size.cy, client.cy);
    UpdateWindow(window_);
    EXPECT_EQ(WrongPixels(ClientPixels(window_, size.cx, size.cy), picture.data(), size.cx, size.cy), 0)
        << size.cx << " x " << size.cy;
  }
}

TEST_F(Win32Window, F11AndAltEnterSwitchToABorderlessFullscreenAndBack) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  Key(WM_KEYDOWN, VK_F11, 0x57, false);
  Key(WM_KEYUP, VK_F11, 0x57, false);
  EXPECT_TRUE(backend::Fullscreen());
  RECT rect{};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.left, monitor.rcMonitor.left);
  EXPECT_EQ(rect.right, monitor.rcMonitor.right);
  EXPECT_EQ(rect.bottom, monitor.rcMonitor.bottom);
  EXPECT_FALSE(GetWindowLongPtrW(window_, GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0) << "F11 is no key of the game's";
  Key(WM_SYSKEYDOWN, VK_MENU, 0x38, false);
  Key(WM_SYSKEYDOWN, VK_RETURN, 0x1C, false);
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0) << "nor is Alt+Enter";
  Key(WM_KEYUP, VK_RETURN, 0x1C, false);
  Key(WM_KEYUP, VK_MENU, 0x38, false);
  EXPECT_FALSE(backend::Fullscreen());
  EXPECT_TRUE(GetWindowLongPtrW(window_, GWL_STYLE) & WS_CAPTION);
  const SIZE size = ClientSize(window_);
  EXPECT_EQ(size.cx, 640);
  EXPECT_EQ(size.cy, 480);
}

TEST_F(Win32Window, FlipsAtSixtyFramesASecond) {
  ScreenFlip();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) ScreenFlip();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(seconds, 0.45);  // 30 frames are half a second
  EXPECT_LT(seconds, 1.5);
}

// XInput pads behind a table: a slot holds a pad's state, or nothing (no pad in it).
std::array<std::optional<XINPUT_GAMEPAD>, 4> xinputSlots;

DWORD WINAPI TableXInputGetState(DWORD slot, XINPUT_STATE* state) {
  if (slot >= xinputSlots.size() || !xinputSlots[slot]) return ERROR_DEVICE_NOT_CONNECTED;
  *state = XINPUT_STATE{};
  state->Gamepad = *xinputSlots[slot];
  return ERROR_SUCCESS;
}

class Win32XInput : public ::testing::Test {
 protected:
  void SetUp() override {
    xinputSlots.fill(std::nullopt);
    win32::UseXInput(TableXInputGetState);
    ASSERT_NE(OpenWindow(), nullptr);
    ScreenFlip();  // the first frame is shown: the controllers start
  }
  void TearDown() override {
    DxLib_End();
    win32::UseXInput(nullptr);
  }
  static int Word() {
    WaitTimer(2);
    return GetJoypadInputState(DX_INPUT_KEY_PAD1);
  }
  // A pad in a slot that was empty is found within a second.
  static int WordOnceFound() {
    WaitTimer(1100);
    return Word();
  }
};

struct PadCase {
  const char* name;
  XINPUT_GAMEPAD pad;
  int word;
};

class Win32XInputLayout : public Win32XInput, public ::testing::WithParamInterface<PadCase> {};

TEST_P(Win32XInputLayout, ReadsThePadByItsLayout) {
  xinputSlots[0] = GetParam().pad;
  EXPECT_EQ(Word(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    States, Win32XInputLayout,
    ::testing::Values(
        PadCase{"StartIsLevelOne", {XINPUT_GAMEPAD_START, 0, 0, 0, 0, 0, 0}, PAD_INPUT_1},
        PadCase{"ADecidesBDashes", {XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B, 0, 0, 0, 0, 0, 0}, PAD_INPUT_10 | PAD_INPUT_6},
        PadCase{"XYBack",
                {XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_BACK, 0, 0, 0, 0, 0, 0},
                PAD_INPUT_8 | PAD_INPUT_4 | PAD_INPUT_9},
        PadCase{"Shoulders",
                {XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_RIGHT_SHOULDER, 0, 0, 0, 0, 0, 0},
                PAD_INPUT_2 | PAD_INPUT_3},
        PadCase{"Triggers", {0, 255, 200, 0, 0, 0, 0}, PAD_INPUT_7 | PAD_INPUT_5},
        PadCase{"TriggersWithinAQuarter", {0, 60, 60, 0, 0, 0, 0}, 0},
        PadCase{"DpadUpLeft",
                {XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_LEFT, 0, 0, 0, 0, 0, 0},
                PAD_INPUT_UP | PAD_INPUT_LEFT},
        PadCase{"StickUpIsUp", {0, 0, 0, 0, 20000, 0, 0}, PAD_INPUT_UP},
        PadCase{"StickDownRight", {0, 0, 0, 20000, -32768, 0, 0}, PAD_INPUT_DOWN | PAD_INPUT_RIGHT},
        PadCase{"StickWithinTheDeadZone", {0, 0, 0, 8000, -8000, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(Win32XInput, PluggedInLaterUnpluggedAndPluggedInAgain) {
  EXPECT_EQ(Word(), 0);
  xinputSlots[1] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_A, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(WordOnceFound(), PAD_INPUT_10);
  xinputSlots[1].reset();
  EXPECT_EQ(Word(), 0) << "unplugged with A held: nothing is held";
  EXPECT_EQ(CheckHitKeyAll(DX_CHECKINPUT_ALL), 0);
  xinputSlots[1] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_B, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(WordOnceFound(), PAD_INPUT_6);
}

TEST_F(Win32XInput, TheFirstAttachedIsControllerOne) {
  xinputSlots[2] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_A, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Word(), PAD_INPUT_10);
  xinputSlots[0] = XINPUT_GAMEPAD{XINPUT_GAMEPAD_B, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(WordOnceFound(), PAD_INPUT_10) << "the pad in the lower slot came later";
  xinputSlots[2].reset();
  EXPECT_EQ(Word(), PAD_INPUT_6);
}

// A winmm joystick's hat switch, as dwPOV reports it, steers as the D-pad; the stick still counts on an
// axis the hat leaves alone, and its buttons keep their raw numbers.
TEST(Win32Hat, SteersAsTheDpad) {
  struct Case {
    DWORD pov;
    int stickX;
    int expected;
  };
  constexpr int kUp = PAD_INPUT_UP, kDown = PAD_INPUT_DOWN, kLeft = PAD_INPUT_LEFT, kRight = PAD_INPUT_RIGHT;
  const Case cases[] = {
      {JOY_POVCENTERED, 0, 0},
      {0, 0, kUp},
      {4500, 0, kUp | kRight},
      {9000, 0, kRight},
      {13500, 0, kDown | kRight},
      {18000, 0, kDown},
      {22500, 0, kDown | kLeft},
      {27000, 0, kLeft},
      {31500, 0, kUp | kLeft},
      {35999, 0, kUp},
      {1000, 0, kUp},
      {3000, 0, kUp | kRight},
      {0, -32768, kUp | kLeft},
      {9000, -32768, kRight},
      {JOY_POVCENTERED, 32767, kRight},
      {40000, 0, 0},
  };
  for (const Case& c : cases) {
    backend::ControllerState pad;
    pad.readable = true;
    pad.axisX = c.stickX;
    pad.buttons = 1;  // button 1 stays button 1
    win32::ApplyHat(c.pov, pad.axisX, pad.axisY);
    EXPECT_EQ(kit::ControllerBits(pad), c.expected | PAD_INPUT_1) << "dwPOV " << c.pov << ", stick x " << c.stickX;
  }
}

// An audio driver stuck in a call: run_wine_tests.sh sets ZORB_STUCK_AUDIO where Wine's ALSA output goes
// into a FIFO that nobody reads, so that the driver blocks once the FIFO is full. Plays never hold the
// game, and closing returns at once, leaving the stuck call to the sound thread.
TEST(Win32Sound, AStuckDriverHoldsNeitherThePlayNorTheClose) {
  if (!std::getenv("ZORB_STUCK_AUDIO")) GTEST_SKIP() << "only where the audio output is made to stick";
  ASSERT_NE(OpenWindow(), nullptr);
  const int sound = LoadSoundMem(ZORB_SOURCE_DIR "/media/bakuhatu.mp3", 2);
  ASSERT_GE(sound, 0);
  using Clock = std::chrono::steady_clock;
  Clock::duration longestFrame{};
  // Two seconds of frames with a play in every tenth: far more sound than the FIFO holds.
  for (int frame = 0; frame < 120; ++frame) {
    const Clock::time_point start = Clock::now();
    if (frame % 10 == 0) {
      EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
    }
    ScreenFlip();
    EXPECT_EQ(ProcessMessage(), 0);
    longestFrame = std::max(longestFrame, Clock::now() - start);
  }
  // A frame lasts 1/60 s; a generous bound against the 20 s a stuck driver held the game before.
  EXPECT_LT(longestFrame, std::chrono::milliseconds(100));
  // The sound's part of closing, timed alone: Wine without a window manager takes two seconds to destroy
  // any window.
  testing::internal::CaptureStderr();
  const Clock::time_point closing = Clock::now();
  win32::CloseAudio();
  const Clock::duration closed = Clock::now() - closing;
  const std::string said = testing::internal::GetCapturedStderr();
  DxLib_End();
  EXPECT_LT(closed, std::chrono::milliseconds(500));
  EXPECT_NE(said.find("does not answer"), std::string::npos) << "the driver never stuck: " << said;
}

// zorb.exe started without a console: a box at its end only for --help and --version or for what ended it,
// never for a game that went well, whatever it said on the way.
TEST(Win32EndBox, OnlyAnAnswerOrWhatEndedTheProgram) {
  std::vector<std::string> many;
  for (int i = 1; i <= 20; ++i) many.push_back("zorb: line " + std::to_string(i));
  struct Case {
    const char* what;
    int status;
    std::string answer;
    std::vector<std::string> lines;
    std::wstring text;
    bool error;
  };
  const Case cases[] = {
      {"a game that went well", 0, "", {"zorb: no audio device; the game plays without sound"}, L"", false},
      {"--version", 0, "zorb 0.1 (git 1a2b3c4)\n", {}, L"zorb 0.1 (git 1a2b3c4)", false},
      {"--help, its options' lines run on as the box wraps them",
       0,
       "usage: zorb [--scale N]\n            [FILE]\n  --scale N   open the window\n"
       "              at N times\n\n  --help      show this\n",
       {},
       L"usage: zorb [--scale N] [FILE]\n  --scale N   open the window at N times\n  --help      show this",
       false},
      {"a refused option",
       2,
       "",
       {"zorb: ゲーム\\ない\\game.rec: No such file or directory"},
       L"ゲーム\\ない\\game.rec: No such file or directory",
       true},
      {"a window that would not open",
       -1,
       "",
       {"zorb: cannot start: cannot open a window: no desktop"},
       L"cannot start: cannot open a window: no desktop",
       true},
      {"the last of many", 2, "", many,
       L"line 9\nline 10\nline 11\nline 12\nline 13\nline 14\nline 15\nline 16\nline 17\nline 18\nline 19\nline 20",
       true},
  };
  for (const Case& c : cases) {
    const win32::EndBox box = win32::EndBoxFor(c.status, c.answer, c.lines);
    EXPECT_TRUE(box.text == c.text) << c.what;
    EXPECT_EQ(box.error, c.error) << c.what;
  }
}

TEST(Win32Mp3, DecodesTheGamesSound) {
  std::ifstream file(ZORB_SOURCE_DIR "/media/bakuhatu.mp3", std::ios::binary);
  if (!file) GTEST_SKIP() << "no media/bakuhatu.mp3 in this tree";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  win32::Pcm pcm;
  std::string why;
  ASSERT_TRUE(win32::DecodeMp3(bytes, pcm, why)) << why;
  EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2);
  EXPECT_GE(pcm.sampleRate, 8000);
  // An explosion lasts a good part of a second, and is not silence.
  EXPECT_GT(pcm.samples.size(), static_cast<size_t>(pcm.sampleRate * pcm.channels / 10));
  int loudest = 0;
  for (int16_t s : pcm.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_GT(loudest, 1000);
}

TEST(Win32Mp3, RefusesWhatIsNoMp3) {
  std::vector<uint8_t> noise(4096);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7 + 3);
  win32::Pcm pcm;
  std::string why;
  EXPECT_FALSE(win32::DecodeMp3(noise, pcm, why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(win32::DecodeMp3({}, pcm, why));
}

// MS Gothic where GDI has it, else the glyph atlas built into the program, never a face GDI puts in its
// place. ZORB_EXPECT_MS_GOTHIC (1 or 0), when set, says which of the two this machine must give.
TEST(Win32Glyphs, MsGothicWhereGdiHasItElseTheBuiltInAtlas) {
  if (const char* expected = std::getenv("ZORB_EXPECT_MS_GOTHIC")) {
    EXPECT_EQ(glyphs_gdi::DrawsWithMsGothic(), std::string(expected) == "1");
  }
  backend::Glyph digit, kana;
  ASSERT_TRUE(backend::RenderGlyph(U'1', 25, digit));
  ASSERT_TRUE(backend::RenderGlyph(U'ゾ', 25, kana));
  EXPECT_GE(backend::LineHeight(25), 25);
  EXPECT_LE(backend::LineHeight(25), 32);
  int ink = 0;
  for (uint8_t m : kana.mask) ink += m != 0;
  EXPECT_GT(ink, 40);
  for (uint8_t m : kana.mask) EXPECT_TRUE(m == 0 || m == 1) << "not anti-aliased";
  // A character the font lacks is no glyph: the kit draws a box for it.
  backend::Glyph none;
  EXPECT_FALSE(backend::RenderGlyph(0x0378, 25, none));
  if (glyphs_gdi::DrawsWithMsGothic()) {
    // Full-width characters take two half-width cells; emboldening widens each glyph by a pixel.
    EXPECT_NEAR(kana.advance, 2 * digit.advance, 1);
    return;
  }
  struct Case {
    char32_t character;
    int size;
  };
  for (const Case c : {Case{U'ゾ', 25}, Case{U'点', 35}, Case{U'1', 18}}) {
    backend::Glyph drawn, held;
    ASSERT_TRUE(backend::RenderGlyph(c.character, c.size, drawn));
    ASSERT_TRUE(atlas::BuiltInGlyph(c.character, c.size, held));
    EXPECT_EQ(drawn.mask, held.mask) << c.size;
    EXPECT_EQ(drawn.advance, held.advance) << c.size;
    EXPECT_EQ(backend::LineHeight(c.size), atlas::BuiltInLineHeight(c.size));
  }
}

}  // namespace
