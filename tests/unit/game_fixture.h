// game_fixture.h -- what the game's tests share: the headless kit started with a seed, a maze written as
// text, scripted keys, whole frames, and the back buffer's red pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "back_buffer.h"
#include "shell/game_state.h"

namespace zorb_test {

// The folder of the test fixtures (levels, media).
std::string FixturePath(const std::string& relative);

// Sets the grid from rows of cell characters; short rows and missing rows are filled with fill.
void SetGrid(const std::vector<std::string>& rows, char fill = '1');
// A 20 x 15 grid of walls around a floor of fill.
std::vector<std::string> Walled(char fill);

// From now on exactly these keys are held (KEY_INPUT_* codes), for micros of the virtual clock; then none.
void HoldFor(const std::vector<int>& keys, int64_t micros);
// Holds these keys from now on.
void Hold(const std::vector<int>& keys);

// One pass of the main loop for this screen: clear, draw, present.
void RunFrame(void (*screen)());

// Red text pixels in the back buffer inside [x0, x1) x [y0, y1).
int RedPixels(int x0, int y0, int x1, int y1);

// Whether the red pixels inside [x0, x1) x [y0, y1) of this frame are exactly those of text drawn at (x, y)
// in the given font size. Redraws the back buffer.
bool ShowsText(const std::vector<uint32_t>& frame, int x, int y, int fontSize, const std::string& text, int x1, int y1);
// A copy of the back buffer.
std::vector<uint32_t> CopyOfBackBuffer();

// Writes a w x h BMP of one colour (0xRRGGBB, not black: black is the kit's default colour key) and loads
// it; returns the handle.
int SolidPicture(uint32_t rgb, int w = 32, int h = 32);

// A sound the headless kit loads and counts when played.
int FakeSound();

// Names each case of a parameterised test after the name field of its parameter.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// A fresh game state and the headless kit started with a seed and an empty script.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Restarts the kit with this seed (GetRand's sequence starts over).
  void Restart(uint64_t seed);

  uint64_t seed_ = 1;
};

}  // namespace zorb_test
