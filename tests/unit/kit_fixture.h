// kit_fixture.h -- a headless kit opened for each test, with a fresh game state and no script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "shell/game_state.h"

class HeadlessKit : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    headless::SetScript({});
    kit::SetRandomSeed(1);
    ASSERT_EQ(DxLib_Init(), 0);
  }
  void TearDown() override {
    DxLib_End();
    headless::SetScript({});
    kit::SetMediaRoot("");  // the next test looks for its own
  }
};

// The back buffer's pixel at (x, y), 0x00RRGGBB.
inline uint32_t PixelAt(int x, int y) { return kit::BackBuffer()[y * kit::kScreenWidth + x]; }

// How many pixels of this colour the rectangle holds.
inline int CountColor(int left, int top, int width, int height, uint32_t color) {
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) count += PixelAt(x, y) == color;
  }
  return count;
}
