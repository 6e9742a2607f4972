// recorder_test.cpp -- a recorded game replays to the same end, a recording cut short by a crash replays up to
// the cut, and a damaged recording is refused.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

TEST(Recorder, RecordedGameReplaysToTheSameEnd) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  const std::string recording = TempPath("zorb_recording_");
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

// Keeps the state of every presented frame; at one chosen present, does what a test wants done then.
class FrameStates : public kit::Observer {
 public:
  FrameStates(int cutAt = 0, std::function<void()> atCut = nullptr) : cutAt_(cutAt), atCut_(std::move(atCut)) {}
  void OnPresent() override {
    states.push_back(replay::StateLine(static_cast<int>(states.size()), 0, 0, 0, true));
    if (static_cast<int>(states.size()) == cutAt_) atCut_();
  }
  std::vector<std::string> states;

 private:
  int cutAt_;
  std::function<void()> atCut_;
};

TEST(Recorder, RecordingCutByACrashReplaysUpToTheCut) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  const std::string recording = TempPath("zorb_recording_cut_");
  ASSERT_TRUE(kit::RecordTo(recording));
  constexpr int kCutAt = 210;  // in play, after a run written in parts and the key press after it
  // A copy of the recording as it stands then is all a game killed at that moment would leave behind.
  FrameStates recorded(kCutAt, [&] { std::filesystem::copy_file(recording, recording + ".cut"); });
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

// A walled field with a wall across its middle but for one gap: not the level the script's X chooses.
std::string PlayersLevel() {
  std::string cells;
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 20; ++column) {
      const bool border = row == 0 || row == 14 || column == 0 || column == 19;
      cells += border || (row == 7 && column != 10) ? '1' : column == 18 && row == 13 ? '4' : '0';
    }
  }
  return cells;
}

TEST(Recorder, GameOnThePlayersLevelRecordedInMemoryReplaysWithoutIt) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  kit::SetPlayerLevel(PlayersLevel(), "mine.txt");
  kit::RecordToMemory();
  std::string soFar;
  constexpr int kMidGame = 100;  // in play
  FrameStates recorded(kMidGame, [&] { soFar = kit::RecordedSoFar(); });
  kit::SetObserver(&recorded);
  PlayToTheEnd();
  const std::string whole = kit::RecordedSoFar();
  EXPECT_EQ(whole.rfind(soFar.substr(0, soFar.find("\nP ")), 0), 0u) << "the recording so far begins the whole";

  // Played where the player's level is unknown, the recording brings it along.
  kit::SetPlayerLevel("", "");
  kit::Recording recording;
  std::string why;
  ASSERT_TRUE(kit::ParseRecording(whole, recording, why)) << why;
  EXPECT_EQ(recording.level, PlayersLevel());
  headless::SetScript({});
  kit::StartReplay(recording);
  FrameStates replayed;
  kit::SetObserver(&replayed);
  PlayToTheEnd();
  EXPECT_EQ(replayed.states, recorded.states);
  EXPECT_NE(recorded.states.back().find("\"11111111110111111111\""), std::string::npos) << "played on the wall's gap";

  // What was recorded by the middle of the game replays up to there.
  ASSERT_TRUE(kit::ParseRecording(soFar, recording, why)) << why;
  kit::StartReplay(recording);
  FrameStates cut;
  kit::SetObserver(&cut);
  PlayToTheEnd();
  kit::SetObserver(nullptr);
  kit::SetPlayerLevel("", "");
  ASSERT_GE(cut.states.size(), static_cast<size_t>(kMidGame));
  EXPECT_NE(cut.states[kMidGame - 1].find("\"scene\":2"), std::string::npos) << "the cut came during play";
  EXPECT_EQ(std::vector<std::string>(cut.states.begin(), cut.states.begin() + kMidGame),
            std::vector<std::string>(recorded.states.begin(), recorded.states.begin() + kMidGame));
}

TEST(Recorder, AReplayWatchedFourTimesFasterEndsTheSameInAQuarterOfTheTime) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  kit::RecordToMemory();
  FrameStates played;
  kit::SetObserver(&played);
  PlayToTheEnd();
  // The virtual clock starts at 0 with the kit.
  const int64_t playedFor = headless::NowMicros();
  kit::Recording recording;
  std::string why;
  ASSERT_TRUE(kit::ParseRecording(kit::RecordedSoFar(), recording, why)) << why;

  headless::SetScript({});
  kit::StartReplay(recording);
  kit::SetReplaySpeed(4);
  FrameStates watched;
  kit::SetObserver(&watched);
  PlayToTheEnd();
  const int64_t watchedFor = headless::NowMicros();
  kit::SetObserver(nullptr);
  kit::SetReplaySpeed(1);
  EXPECT_EQ(watched.states, played.states);
  // Frames and timed waits take a quarter of the time; the polls of the waits for a key (here 0.3 s of
  // the 5.3 s) take their millisecond each at any speed.
  EXPECT_GE(watchedFor, playedFor / 4);
  EXPECT_LE(watchedFor, playedFor / 3);
}

struct BadRecording {
  const char* name;
  const char* text;
  const char* message;
};

class BadRecordings : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordings, AreRefusedWithTheirLine) {
  kit::Recording recording;
  std::string why;
  EXPECT_FALSE(kit::ParseRecording(GetParam().text, recording, why));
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
                      BadRecording{"Trailing", "zorb-recording 1\nseed 1 2\n", "line 2: expected: seed NUMBER"},
                      BadRecording{"LevelRowShort", "zorb-recording 1\nseed 1\nlevel 1111\n",
                                   "line 3: expected: level and a row of 20 cells 0-9"},
                      BadRecording{"LevelRowNotDigits", "zorb-recording 1\nseed 1\nlevel 1111111111111111111x\n",
                                   "line 3: expected: level and a row of 20 cells 0-9"},
                      BadRecording{"LevelCut", "zorb-recording 1\nseed 1\nlevel 11111111111111111111\n",
                                   "the recording's level has 1 rows, not 15"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

}  // namespace
