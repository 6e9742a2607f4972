// kit_fixture.h -- a headless kit opened for each test, with a fresh game state and no script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "back_buffer.h"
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
