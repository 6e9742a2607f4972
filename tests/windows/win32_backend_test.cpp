// win32_backend_test.cpp -- the Win32 backend in a real window (under Wine in CI): the window's
// look, keys as Windows sends them, closing, repainting, pacing, the MP3 decoder and the glyphs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/win32/mp3_decoder.h"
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

TEST_F(Win32Window, HasTheTitleIconAndFixedSizeOfTheGame) {
  wchar_t title[64] = {};
  GetWindowTextW(window_, title, 64);
  EXPECT_STREQ(title, kTitle);
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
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
  SetFontSize(35);
  DrawFormatString(0, 0, GetColor(255, 0, 0), "■■");
  ScreenFlip();
  HDC dc = GetDC(window_);
  int red = 0;
  for (int x = 0; x < 70; ++x) red += GetPixel(dc, x, 17) == RGB(255, 0, 0);
  EXPECT_GT(red, 20);
  // Something else draws over the window; the repaint brings the last frame back.
  RECT all{0, 0, 640, 480};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  int redAgain = 0;
  for (int x = 0; x < 70; ++x) redAgain += GetPixel(dc, x, 17) == RGB(255, 0, 0);
  EXPECT_EQ(redAgain, red);
  ReleaseDC(window_, dc);
}

TEST_F(Win32Window, FlipsAtSixtyFramesASecond) {
  ScreenFlip();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) ScreenFlip();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(seconds, 0.45);  // 30 frames are half a second
  EXPECT_LT(seconds, 1.5);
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

TEST(Win32Glyphs, AFixedPitchJapaneseFontAtThePixelSize) {
  backend::Glyph digit, kana;
  ASSERT_TRUE(backend::RenderGlyph(U'1', 25, digit)) << "no Japanese font";
  ASSERT_TRUE(backend::RenderGlyph(U'ゾ', 25, kana));
  // Full-width characters take two half-width cells; emboldening widens each glyph by a pixel.
  EXPECT_NEAR(kana.advance, 2 * digit.advance, 1);
  EXPECT_GE(backend::LineHeight(25), 25);
  EXPECT_LE(backend::LineHeight(25), 32);
  int ink = 0;
  for (uint8_t m : kana.mask) ink += m != 0;
  EXPECT_GT(ink, 40);
  for (uint8_t m : kana.mask) EXPECT_TRUE(m == 0 || m == 1) << "not anti-aliased";
}

}  // namespace
