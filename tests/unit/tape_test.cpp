// tape_test.cpp -- a recorded game replays to the same end, a recording cut short by a crash replays up to
// the cut, and a damaged recording is refused.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit_fixture.h"
#include "replay/trace.h"

namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))).string();
}

// Plays a whole game and returns the state it ended in.
std::string PlayToTheEnd() {
  game = GameState{};
  kit::SetMediaRoot(ZORB_SOURCE_DIR "/tests/replays/media");
  EXPECT_EQ(WinMain(), 0);
  kit::SetMediaRoot("");
  return replay::StateLine(0, 0, 0, 0, true);
}

headless::Script Level2Game() {
  headless::Script script;
  // Level 2 (an open field), 20 dots, some moving about, then Esc and a key.
  script.changes = {{300'000, {KEY_INPUT_X}},
                    {400'000, {}},
                    {800'000, {KEY_INPUT_DOWN}},
                    {900'000, {}},
                    {1'000'000, {KEY_INPUT_SPACE}},
                    {1'100'000, {}},
                    {3'500'000, {KEY_INPUT_RIGHT, KEY_INPUT_D}},  // over a second: written in parts
                    {4'800'000, {KEY_INPUT_DOWN}},
                    {5'200'000, {}},
                    {5'500'000, {KEY_INPUT_ESCAPE}},
                    {5'600'000, {}},
                    {5'800'000, {KEY_INPUT_RETURN}}};
  return script;
}

TEST(Tape, RecordedGameReplaysToTheSameEnd) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  const std::string recording = TempPath("zorb_tape_");
  std::string why;
  ASSERT_TRUE(kit::RecordTo(recording));
  const std::string recorded = PlayToTheEnd();

  // The replay sees no keys at all: everything comes from the recording, the seed included.
  headless::SetScript({});
  kit::SetRandomSeed(1);
  ASSERT_TRUE(kit::ReplayFrom(recording, why)) << why;
  const std::string replayed = PlayToTheEnd();
  EXPECT_EQ(replayed, recorded);
  EXPECT_NE(recorded.find("\"level\":2"), std::string::npos);
  std::filesystem::remove(recording);
}

// Keeps the state of every presented frame; at one chosen present, a copy of the recording as it stands,
// which is all a game killed at that moment would leave behind.
class FrameStates : public kit::Observer {
 public:
  FrameStates(std::string recording = "", int cutAt = 0) : recording_(std::move(recording)), cutAt_(cutAt) {}
  void OnPresent() override {
    states.push_back(replay::StateLine(static_cast<int>(states.size()), 0, 0, 0, true));
    if (static_cast<int>(states.size()) == cutAt_) std::filesystem::copy_file(recording_, recording_ + ".cut");
  }
  std::vector<std::string> states;

 private:
  std::string recording_;
  int cutAt_;
};

TEST(Tape, RecordingCutByACrashReplaysUpToTheCut) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  const std::string recording = TempPath("zorb_tape_cut_");
  ASSERT_TRUE(kit::RecordTo(recording));
  constexpr int kCutAt = 210;  // in play, after a run written in parts and the key press after it
  FrameStates recorded(recording, kCutAt);
  kit::SetObserver(&recorded);
  PlayToTheEnd();
  ASSERT_GT(recorded.states.size(), static_cast<size_t>(kCutAt));

  headless::SetScript({});
  std::string why;
  ASSERT_TRUE(kit::ReplayFrom(recording + ".cut", why)) << why;
  FrameStates replayed;
  kit::SetObserver(&replayed);
  PlayToTheEnd();
  kit::SetObserver(nullptr);
  // At most a second of passes is lost; the frame in which the recording runs out may differ.
  ASSERT_GE(replayed.states.size(), static_cast<size_t>(kCutAt - 61));
  ASSERT_LE(replayed.states.size(), static_cast<size_t>(kCutAt + 1));
  replayed.states.pop_back();
  EXPECT_EQ(replayed.states,
            std::vector<std::string>(recorded.states.begin(), recorded.states.begin() + replayed.states.size()));
  EXPECT_NE(replayed.states.back().find("\"scene\":2"), std::string::npos) << "the cut came during play";
  std::filesystem::remove(recording);
  std::filesystem::remove(recording + ".cut");
}

struct BadRecording {
  const char* name;
  const char* text;
  const char* message;
};

class BadRecordings : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordings, AreRefusedWithTheirLine) {
  uint64_t seed = 0;
  std::string why;
  EXPECT_FALSE(kit::ParseRecording(GetParam().text, seed, why));
  EXPECT_EQ(why, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecordings,
    ::testing::Values(BadRecording{"Empty", "", "empty file, not a zorb recording"},
                      BadRecording{"WrongMagic", "zorb-recording 9\n",
                                   "line 1: not a zorb recording (expected \"zorb-recording 1\")"},
                      BadRecording{"NoSeed", "zorb-recording 1\nP 0 5\n", "the recording has no seed line"},
                      BadRecording{"UnknownStream", "zorb-recording 1\nseed 1\nX 0 5\n", "line 3: unknown entry \"X\""},
                      BadRecording{"ZeroCount", "zorb-recording 1\nseed 1\nJ 16 0\n",
                                   "line 3: expected: J VALUE COUNT"},
                      BadRecording{"Truncated", "zorb-recording 1\nseed 1\nJ 16", "line 3: expected: J VALUE COUNT"},
                      BadRecording{"Trailing", "zorb-recording 1\nseed 1 2\n", "line 2: expected: seed NUMBER"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

}  // namespace
