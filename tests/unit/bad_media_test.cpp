// bad_media_test.cpp -- a whole game through WinMain with the media folder missing, a picture missing or
// broken, the sound missing or empty: the game runs to the star and ends normally, and stderr says, one
// line each, what it could not load. Without its folder the game has no level to clear, but runs all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "game_fixture.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"

namespace zorb_test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMs = 1000;

const char* const kPictures[] = {"I-5-1.bmp",   "I-5-1-0.bmp",     "I-5-2.bmp",   "I-5-2-0.bmp", "I-5-3.bmp",
                                 "I-5-4-0.bmp", "I-5-4.bmp",       "I-5-3-0.bmp", "tama.bmp",    "kagikabe.bmp",
                                 "key.bmp",     "kesu.bmp",        "hosi.bmp",    "zorb1.bmp",   "zorb2.bmp",
                                 "zorb3.bmp",   "I-1-1hidari.bmp", "taitoru.bmp", "dokann.bmp",  "renga.bmp",
                                 "clear.bmp",   "over.bmp",        "haikei.bmp",  "tekikun.bmp"};

// A complete media folder: a small picture for every name, a sound the headless kit accepts, and the
// fixtures' level 1 (a corridor from the start to the star).
void WriteCompleteMedia(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : kPictures) WriteBmp((folder / name).string(), 8, 8, std::vector<uint32_t>(64, 0x00C000));
  WriteBytes((folder / "bakuhatu.mp3").string(), "ID3 and then the sound");
  fs::copy_file(FixturePath("media/map1.txt"), folder / "map1.txt");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct MediaCase {
  const char* name;
  std::function<void(const fs::path&)> spoil;  // what goes wrong with the complete folder
  std::vector<std::string> said;               // stderr, one line each ({} for the folder's path)
  int clearedScore = 150 + 10 * 50;            // 0: the game is not cleared
};

class BadMedia : public GameTest, public ::testing::WithParamInterface<MediaCase> {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    fs::remove_all(folder_);
  }
  fs::path folder_ = fs::temp_directory_path() / ("zorb_bad_media_" + std::to_string(getpid()));
};

TEST_P(BadMedia, GameStillPlaysToTheStarAndSaysWhatIsMissing) {
  DxLib_End();
  WriteCompleteMedia(folder_);
  GetParam().spoil(folder_);
  game = GameState{};
  kit::SetRandomSeed(7);
  kit::SetMediaRoot(folder_.string());
  headless::Script script;
  // Level 1, 10 dots, along the corridor to the star, back to the title, Esc and a key.
  script.changes = {{0, {KEY_INPUT_Z}},
                    {50 * kMs, {}},
                    {400 * kMs, {KEY_INPUT_SPACE}},
                    {450 * kMs, {}},
                    {500 * kMs, {KEY_INPUT_RIGHT}},
                    {5000 * kMs, {}},
                    {5500 * kMs, {KEY_INPUT_SPACE}},
                    {5550 * kMs, {}},
                    {6000 * kMs, {KEY_INPUT_ESCAPE}},
                    {6100 * kMs, {}},
                    {6200 * kMs, {KEY_INPUT_RETURN}}};
  headless::SetScript(script);
  int clearedScore = 0;
  struct Watch : kit::Observer {
    int* score;
    void OnPresent() override {
      if (game.scene == kSceneCleared) *score = game.score;
    }
  } watch;
  watch.score = &clearedScore;
  kit::SetObserver(&watch);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  kit::SetObserver(nullptr);

  EXPECT_EQ(clearedScore, GetParam().clearedScore);
  EXPECT_LT(headless::NowMicros(), 6300 * kMs) << "the program ended with the key after Esc";
  std::vector<std::string> expected;
  for (const std::string& line : GetParam().said) {
    std::string text = line;
    if (size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, folder_.string());
    expected.push_back("zorb: " + text);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Lines(said), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BadMedia,
    ::testing::Values(
        MediaCase{"Complete", [](const fs::path&) {}, {}},
        MediaCase{"OnePictureMissing",
                  [](const fs::path& f) { fs::remove(f / "tama.bmp"); },
                  {"cannot load picture {}/tama.bmp: no such file"}},
        MediaCase{
            "TitlePictureNotABmp",
            [](const fs::path& f) { WriteBytes((f / "taitoru.bmp").string(), "GIF89a, a picture of another kind"); },
            {"cannot load picture {}/taitoru.bmp: not a BMP picture"}},
        MediaCase{"WallPictureTruncated",
                  [](const fs::path& f) { fs::resize_file(f / "renga.bmp", 100); },
                  {"cannot load picture {}/renga.bmp: the file is truncated"}},
        MediaCase{"SoundMissing",
                  [](const fs::path& f) { fs::remove(f / "bakuhatu.mp3"); },
                  {"cannot load sound {}/bakuhatu.mp3: no such file"}},
        MediaCase{"SoundEmpty",
                  [](const fs::path& f) { WriteBytes((f / "bakuhatu.mp3").string(), ""); },
                  {"cannot load sound {}/bakuhatu.mp3: the file is empty"}},
        // One line for the folder, none for each of its 25 files; the level's absence shows at the game start.
        MediaCase{"FolderMissing",
                  [](const fs::path& f) { fs::remove_all(f); },
                  {"media folder {} not found; the game runs without pictures and sound",
                   "cannot open {}/map1.txt: no such file", "level 1 is played on the maze already loaded",
                   "level 1 has no floor for dots; they are left out"},
                  0}),
    CaseName());

}  // namespace
}  // namespace zorb_test
