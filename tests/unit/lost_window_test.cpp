// lost_window_test.cpp -- a window lost from under the game (its display gone) ends the game as a close
// does, through every step of the kit: the recording and the trace are written to their end, and the
// program, not the kit, ends with status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/zorb_app.h"
#include "platform/common/kit_common.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "replay/trace.h"
#include "shell/game_state.h"

namespace {

constexpr int64_t kMs = 1000;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zorb_lost_window_" + std::to_string(getpid()) + "_" + name))
      .string();
}

// The trace's lines without their "ms" field: the live game's clock is the machine's.
std::vector<std::string> FramesOf(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> frames;
  const std::regex ms(",\"ms\":[0-9.]+");
  for (std::string line; std::getline(file, line);) frames.push_back(std::regex_replace(line, ms, ""));
  return frames;
}

// The recording played back on the headless kit, traced.
std::vector<std::string> ReplayedFrames(const std::string& recording) {
  std::string why;
  EXPECT_TRUE(kit::ReplayFrom(recording, why)) << why;
  headless::SetScript({});
  game = GameState{};
  const std::string path = TempPath("replayed.trace");
  files::Output out;
  EXPECT_TRUE(out.Open(path));
  replay::Trace trace(&out, headless::NowMicros);
  kit::SetObserver(&trace);
  WinMain();
  kit::SetObserver(nullptr);
  EXPECT_TRUE(out.Close());
  std::vector<std::string> frames = FramesOf(path);
  std::filesystem::remove(path);
  return frames;
}

class LostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    kit::SetMediaRoot(std::string(ZORB_SOURCE_DIR) + "/media");
    kit::SetRandomSeed(7);
  }
  void TearDown() override {
    headless::SetScript({});
    kit::SetMediaRoot("");
    kit::SetPlayerLevel("", "");
    for (const std::string& path : {recording_, trace_}) std::filesystem::remove(path);
  }
  const std::string recording_ = TempPath("game.rec");
  const std::string trace_ = TempPath("game.trace");
};

// As zorb plays it, with a recording and a trace: the window is lost on the dot-count screen.
TEST_F(LostWindow, TheProgramEndsWithStatus1AndEverythingWrittenToItsEnd) {
  headless::Script script;
  script.changes = {{.atMicros = 100 * kMs, .keys = {KEY_INPUT_Z}}, {.atMicros = 200 * kMs, .keys = {}}};
  script.loseAtMicros = 1500 * kMs;
  headless::SetScript(script);
  std::vector<std::string> arguments = {"zorb", "--record", recording_, "--trace", trace_};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  EXPECT_EQ(ZorbMain(static_cast<int>(argv.size()), argv.data()), 1);
  EXPECT_FALSE(kit::Running()) << "DxLib_End did not run to its end";

  const std::vector<std::string> live = FramesOf(trace_);
  ASSERT_GT(live.size(), 60u) << "the trace stops short of the second and a half played";
  EXPECT_NE(live.back().find("\"scene\":5,"), std::string::npos) << live.back();
  EXPECT_EQ(live.back().back(), '}') << "the last line is cut";
  // The recording holds every answer up to the loss: it plays back to the same last frame.
  EXPECT_EQ(ReplayedFrames(recording_), live);
}

// How a session ended is the kit's answer to the program until the next session starts.
TEST_F(LostWindow, OnlyALostWindowCountsAsLostAndOnlyUntilTheNextSession) {
  struct Case {
    const char* what;
    void (*end)();
    bool closes;  // ProcessMessage then says the window is closed
    int endResult;
    bool lost;
  };
  const Case cases[] = {
      {"lost", headless::LoseWindow, true, -1, true},
      {"closed", headless::CloseWindow, true, 0, false},
      {"open to the end", [] {}, false, 0, false},
  };
  for (const Case& c : cases) {
    headless::SetScript({});
    ASSERT_EQ(DxLib_Init(), 0) << c.what;
    EXPECT_FALSE(kit::WindowLost()) << c.what << ": the session before still counts";
    ScreenFlip();
    c.end();
    EXPECT_EQ(ProcessMessage() != 0, c.closes) << c.what;
    EXPECT_EQ(DxLib_End(), c.endResult) << c.what;
    EXPECT_EQ(kit::WindowLost(), c.lost) << c.what;
  }
}

}  // namespace
