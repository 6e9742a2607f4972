// sound_test.cpp -- what the kit asks of a sound's file before any backend sees it, and which voice each
// play takes: a free one of the sound's own, else the one whose play started first.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

namespace fs = std::filesystem;

class Sounds : public HeadlessKit {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    kit::SetMediaRoot(folder_.string());  // a media folder was found, so its faults are worth telling
    HeadlessKit::SetUp();
  }
  void TearDown() override {
    HeadlessKit::TearDown();
    fs::remove_all(folder_);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  int Load(const char* name, const std::string& bytes, int voices) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return LoadSoundMem(Path(name).c_str(), voices);
  }
  // Plays the sound once at this moment of the virtual clock; the voice it took.
  int PlayAt(int sound, int64_t micros) {
    WaitTimer(static_cast<int>((micros - headless::NowMicros()) / 1000));
    EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), 0);
    return headless::VoicesPlayed().back();
  }

  fs::path folder_ = fs::temp_directory_path() / ("zorb_sounds_test_" + std::to_string(getpid()));
};

struct BadSoundFile {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;
};

class BadSoundFiles : public Sounds, public ::testing::WithParamInterface<BadSoundFile> {};

TEST_P(BadSoundFiles, PlayNothingAndSayWhyOnce) {
  const std::string path = Path("bakuhatu.mp3");
  GetParam().make(path);
  ::testing::internal::CaptureStderr();
  const int sound = LoadSoundMem(path.c_str(), 3);
  EXPECT_EQ(PlaySoundMem(sound, DX_PLAYTYPE_BACK), -1);
  // The kit names the file as it opened it (on Windows with forward slashes).
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zorb: cannot load sound " + kit::MapPath(path.c_str()) + ": " + GetParam().reason + "\n");
  EXPECT_EQ(sound, -1);
  EXPECT_EQ(headless::SoundPlayCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFiles,
    ::testing::Values(BadSoundFile{"Missing", [](const std::string&) {}, "no such file"},
                      BadSoundFile{"Folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
                      BadSoundFile{"Empty", [](const std::string& p) { std::ofstream{p}; }, "the file is empty"},
                      // Sparse: refused by its size, before anything is read.
                      BadSoundFile{"TooLarge",
                                   [](const std::string& p) {
                                     std::ofstream{p};
                                     fs::resize_file(p, 40u << 20);
                                   },
                                   "the file is too large"}),
    [](const ::testing::TestParamInfo<BadSoundFile>& info) { return std::string(info.param.name); });

// Each play lasts headless::kSoundMicros (a second).
TEST_F(Sounds, APlayTakesAFreeVoiceElseTheOneThatStartedFirst) {
  const int sound = Load("bakuhatu.mp3", "ID3 and a sound", 3);
  ASSERT_GE(sound, 0);
  EXPECT_EQ(PlayAt(sound, 0), 0);
  EXPECT_EQ(PlayAt(sound, 100'000), 1);
  EXPECT_EQ(PlayAt(sound, 200'000), 2);
  EXPECT_EQ(PlayAt(sound, 300'000), 0) << "every voice busy: the one that started first gives way";
  // Voices 1 and 2 have ended by now; voice 0 plays on until 1.3 s.
  EXPECT_EQ(PlayAt(sound, 1'250'000), 1);
  EXPECT_EQ(PlayAt(sound, 1'260'000), 2);
  EXPECT_EQ(PlayAt(sound, 1'270'000), 0);
  EXPECT_EQ(PlayAt(sound, 1'280'000), 1) << "voice 1 started first of the three now";
}

TEST_F(Sounds, EachSoundHasVoicesOfItsOwn) {
  const int first = Load("first.mp3", "ID3 one", 3);
  const int second = Load("second.mp3", "ID3 two", 2);
  ASSERT_GE(second, 0);
  EXPECT_EQ(PlayAt(second, 0), 3);
  EXPECT_EQ(PlayAt(first, 0), 0);
  EXPECT_EQ(PlayAt(second, 0), 4);
  EXPECT_EQ(PlayAt(second, 0), 3);
}

}  // namespace
