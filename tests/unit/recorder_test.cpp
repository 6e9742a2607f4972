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

// Plays the level 2 game recorded in memory, keeping its frames; false when the recording does not parse.
bool RecordLevel2Game(FrameStates& played, kit::Recording& recording) {
  headless::SetScript(Level2Game());
  kit::SetRandomSeed(77);
  kit::RecordToMemory();
  kit::SetObserver(&played);
  PlayToTheEnd();
  kit::SetObserver(nullptr);
  std::string why;
  const bool parsed = kit::ParseRecording(kit::RecordedSoFar(), recording, why);
  EXPECT_TRUE(parsed) << why;
  return parsed;
}

TEST(Recorder, AReplayWatchedFourTimesFasterEndsTheSameInAQuarterOfTheTime) {
  FrameStates played;
  kit::Recording recording;
  ASSERT_TRUE(RecordLevel2Game(played, recording));
  // The virtual clock starts at 0 with the kit.
  const int64_t playedFor = headless::NowMicros();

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

// What the viewer does while a recording plays back: Esc ends it as the close button does, wherever it is;
// the game's other keys are the recorded player's business and change nothing.
struct ViewerAction {
  const char* name;
  std::vector<int> keys;  // held from 2 s on, for a tenth of a second
  bool closes;            // the close button at 2 s
  bool endsIt;
};

class ViewerActions : public ::testing::TestWithParam<ViewerAction> {};

TEST_P(ViewerActions, EndTheReplayOnlyWhenTheyCloseIt) {
  FrameStates played;
  kit::Recording recording;
  ASSERT_TRUE(RecordLevel2Game(played, recording));

  headless::Script viewer;
  viewer.changes = {{2'000'000, GetParam().keys}, {2'100'000, {}}};
  if (GetParam().closes) viewer.closeAtMicros = 2'000'000;
  headless::SetScript(viewer);
  kit::StartReplay(recording);
  FrameStates watched;
  kit::SetObserver(&watched);
  PlayToTheEnd();
  kit::SetObserver(nullptr);
  headless::SetScript({});
  if (!GetParam().endsIt) {
    EXPECT_EQ(watched.states, played.states);
    return;
  }
  // Some 60 frames in (the start animation's frames stretch the time): the game plays on no further.
  ASSERT_GT(watched.states.size(), 40u);
  ASSERT_LT(watched.states.size(), 80u);
  ASSERT_GT(played.states.size(), 200u);
  EXPECT_EQ(watched.states,
            std::vector<std::string>(played.states.begin(), played.states.begin() + watched.states.size()));
}

INSTANTIATE_TEST_SUITE_P(Viewer, ViewerActions,
                         ::testing::Values(ViewerAction{"Esc", {KEY_INPUT_ESCAPE}, false, true},
                                           ViewerAction{"CloseButton", {}, true, true},
                                           ViewerAction{"SpaceAndZ", {KEY_INPUT_SPACE, KEY_INPUT_Z}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a recording cut short (the disk filled during --record, a copy cut) and a recording saved with
// other line ends read as: the same game as the whole lines give, said once when a line was cut.
TEST(RecordingText, IsReadAsFarAsItsLinesAreWhole) {
  const std::string whole = "zorb-recording 1\nseed 9\nP 0 12\nJ 16 60\n";
  kit::Recording expected, cutOff;
  std::string why, cutShort;
  ASSERT_TRUE(kit::ParseRecording(whole, expected, why)) << why;
  ASSERT_TRUE(kit::ParseRecording("zorb-recording 1\nseed 9\nP 0 12\n", cutOff, why)) << why;
  struct Case {
    const char* name;
    std::string text;
    const kit::Recording& reads;
    const char* cutShort;  // what is said of it; "" for a whole recording
  };
  const Case cases[] = {
      {"whole", whole, expected, ""},
      {"a run's count cut", "zorb-recording 1\nseed 9\nP 0 12\nJ 16 6", cutOff,
       "the recording ends at line 4: cut short"},
      {"a run's value cut", "zorb-recording 1\nseed 9\nP 0 12\nJ 1", cutOff, "the recording ends at line 4: cut short"},
      {"a line's first letter", "zorb-recording 1\nseed 9\nP 0 12\nJ", cutOff,
       "the recording ends at line 4: cut short"},
      {"blanks after the last line", whole + "  ", expected, ""},
      {"CR LF", "zorb-recording 1\r\nseed 9\r\nP 0 12\r\nJ 16 60\r\n", expected, ""},
      {"CR alone", "zorb-recording 1\rseed 9\rP 0 12\rJ 16 60\r", expected, ""},
      {"CR alone, cut", "zorb-recording 1\rseed 9\rP 0 12\rJ 16 6", cutOff, "the recording ends at line 4: cut short"},
      {"a byte-order mark", "\xEF\xBB\xBF" + whole, expected, ""},
      {"a byte-order mark and CR LF", "\xEF\xBB\xBFzorb-recording 1\r\nseed 9\r\nP 0 12\r\nJ 16 60\r\n", expected, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(kit::IsRecording(c.text));
    kit::Recording read;
    ASSERT_TRUE(kit::ParseRecording(c.text, read, why, &cutShort)) << why;
    EXPECT_EQ(kit::RecordingText(read), kit::RecordingText(c.reads));
    EXPECT_EQ(cutShort, c.cutShort);
  }
}

// Every prefix of a recording the game made (whatever byte a disk filled at) plays back what its whole
// lines hold, as long as its head is whole; cut inside the head it holds no game.
TEST(RecordingText, EveryPrefixOfARecordingIsReadUpToItsLastWholeLine) {
  std::ifstream file(ZORB_SOURCE_DIR "/tests/replays/death.rec", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t head = text.find("\nP ") + 1;  // the magic and the seed, whole
  ASSERT_NE(head, 0u);
  for (size_t size = 1; size < text.size(); ++size) {
    SCOPED_TRACE(size);
    const std::string prefix = text.substr(0, size);
    const std::string wholeLines = prefix.substr(0, prefix.rfind('\n') + 1);
    kit::Recording read, expected;
    std::string why, cutShort;
    const bool parsed = kit::ParseRecording(prefix, read, why, &cutShort);
    if (size < head) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed) << why;
    ASSERT_TRUE(kit::ParseRecording(wholeLines, expected, why)) << why;
    EXPECT_EQ(kit::RecordingText(read), kit::RecordingText(expected));
    EXPECT_EQ(cutShort.empty(), wholeLines == prefix);
  }
}

// One rule for every number of a recording and a script: digits, a minus only where the number may be
// negative, nothing else, within its range.
TEST(RecordingText, NumbersAreReadByOneRule) {
  struct Case {
    const char* word;
    int64_t least, most;
    bool read;
    int64_t number;
  };
  const Case cases[] = {
      {"5", 0, 10, true, 5},
      {"007", 0, 10, true, 7},
      {"+5", 0, 10, false, 0},
      {"-1", 0, 10, false, 0},
      {"-1", -1, 10, true, -1},
      {"-0", -1, 10, true, 0},
      {"11", 0, 10, false, 0},
      {"", 0, 10, false, 0},
      {"-", -5, 10, false, 0},
      {" 5", 0, 10, false, 0},
      {"5 ", 0, 10, false, 0},
      {"0x10", 0, 100, false, 0},
      {"1e3", 0, 10000, false, 0},
      {"--1", -5, 10, false, 0},
      {"9223372036854775807", 0, INT64_MAX, true, INT64_MAX},
      {"9223372036854775808", 0, INT64_MAX, false, 0},
      {"-9223372036854775808", INT64_MIN, 0, true, INT64_MIN},
      {"-9223372036854775809", INT64_MIN, 0, false, 0},
      {"-2147483649", INT32_MIN, INT32_MAX, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    int64_t number = 0;
    EXPECT_EQ(kit::ReadNumber(c.word, c.least, c.most, number), c.read);
    if (c.read) {
      EXPECT_EQ(number, c.number);
    }
  }
  uint64_t seed = 0;
  EXPECT_TRUE(kit::ReadSeed("18446744073709551615", seed));
  EXPECT_EQ(seed, UINT64_MAX);
  for (const char* bad : {"18446744073709551616", "-1", "+5", "", "5x"}) EXPECT_FALSE(kit::ReadSeed(bad, seed)) << bad;
}

// The trace's clock is the real one in zorb --trace: stepped back, it gives a time before the start, which
// must still be a JSON number.
TEST(TraceLine, TheTimeIsAJsonNumberOnEitherSideOfTheStart) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0.000"}, {1'234'567, "1234.567"}, {-1, "-0.001"}, {-3'590'827'433, "-3590827.433"}, {-1'000, "-1.000"}};
  for (const auto& [micros, ms] : cases) {
    EXPECT_NE(replay::StateLine(1, 1, micros, 0, false).find(std::string(",\"ms\":") + ms + ","), std::string::npos)
        << micros;
  }
}

TEST(RecordingText, ADayOfPlayIsRead) {
  kit::Recording recording;
  std::string why;
  EXPECT_TRUE(kit::ParseRecording("zorb-recording 1\nseed 1\nP 0 89999999\nP -1 1\nK 0 5400000\n", recording, why))
      << why;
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
    ::testing::Values(
        BadRecording{"Empty", "", "empty file, not a zorb recording"},
        BadRecording{"WrongMagic", "zorb-recording 9\n",
                     "line 1: not a zorb recording (expected \"zorb-recording 1\")"},
        BadRecording{"NoSeed", "zorb-recording 1\nP 0 5\n", "the recording has no seed line"},
        BadRecording{"UnknownStream", "zorb-recording 1\nseed 1\nX 0 5\n", "line 3: unknown entry \"X\""},
        BadRecording{"ZeroCount", "zorb-recording 1\nseed 1\nJ 16 0\n", "line 3: expected: J VALUE COUNT"},
        BadRecording{"RunWithoutCount", "zorb-recording 1\nseed 1\nJ 16\n", "line 3: expected: J VALUE COUNT"},
        BadRecording{"Trailing", "zorb-recording 1\nseed 1 2\n", "line 2: expected: seed NUMBER"},
        BadRecording{"LevelRowShort", "zorb-recording 1\nseed 1\nlevel 1111\n",
                     "line 3: expected: level and a row of 20 cells 0-9"},
        BadRecording{"LevelRowNotDigits", "zorb-recording 1\nseed 1\nlevel 1111111111111111111x\n",
                     "line 3: expected: level and a row of 20 cells 0-9"},
        BadRecording{"LevelCut", "zorb-recording 1\nseed 1\nlevel 11111111111111111111\n",
                     "the recording's level has 1 rows, not 15"},
        BadRecording{"CutBeforeTheSeed", "zorb-recording 1\nseed 12",
                     "the recording ends at line 2: cut short before its seed: it holds no game"},
        BadRecording{"CutInsideTheLevel", "zorb-recording 1\nseed 1\nlevel 11111111111111111111\nlevel 1",
                     "the recording ends at line 4: cut short inside its level: it holds no game"},
        BadRecording{"NegativeSeed", "zorb-recording 1\nseed -1\n", "line 2: expected: seed NUMBER"},
        BadRecording{"SignedSeed", "zorb-recording 1\nseed +5\n", "line 2: expected: seed NUMBER"},
        BadRecording{"SignedCount", "zorb-recording 1\nseed 1\nJ 16 +5\n", "line 3: expected: J VALUE COUNT"},
        BadRecording{"ValueBeyondAnAnswer", "zorb-recording 1\nseed 1\nJ 2147483648 5\n",
                     "line 3: expected: J VALUE COUNT"},
        // A day of play, and not a run more: a stranger's recording cannot keep a replay going.
        BadRecording{"RunLongerThanADay", "zorb-recording 1\nseed 1\nJ 16 90000001\n",
                     "line 3: a run of 90000001 answers is longer than a day of play (at most 90000000)"},
        BadRecording{"PassesForMoreThanADay", "zorb-recording 1\nseed 1\nK 0 5400001\n",
                     "line 3: a run of 5400001 answers is longer than a day of play (at most 5400000)"},
        BadRecording{"RunsForMoreThanADay", "zorb-recording 1\nseed 1\nP 0 50000000\nP -1 1\nP 0 40000000\n",
                     "its P runs would play for more than a day: over 90000001 answers, where a day of "
                     "play gives at most 90000000"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

}  // namespace
