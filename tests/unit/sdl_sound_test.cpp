// sdl_sound_test.cpp -- the SDL backend's sound on a machine without an audio device, and sound files
// that are missing, empty, too large or not sound at all: a handle of -1 that plays nothing, and a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

namespace fs = std::filesystem;

class SdlSound : public ::testing::Test {
 protected:
  // The dummy driver plays into nothing, so the tests need no sound card.
  void Open(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    ASSERT_EQ(SDL_Init(0), 0);
    ::testing::internal::CaptureStderr();
    sdl::OpenAudio();
    said_ = ::testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    sdl::CloseAudio();
    SDL_Quit();
    fs::remove_all(folder_);
  }
  std::string Write(const char* name, const std::string& bytes) {
    fs::create_directories(folder_);
    std::ofstream((folder_ / name).string(), std::ios::binary) << bytes;
    return (folder_ / name).string();
  }

  std::string said_;
  fs::path folder_ = fs::temp_directory_path() / ("zorb_sdl_sound_" + std::to_string(getpid()));
};

TEST_F(SdlSound, WithoutAnAudioDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
  Open("no-such-driver");
  EXPECT_EQ(said_.rfind("zorb: no audio device (", 0), 0u) << said_;
  EXPECT_NE(said_.find("); the game plays without sound\n"), std::string::npos) << said_;
  std::string why;
  const int handle = backend::LoadSound(ZORB_FIXTURES "/sounds/beep.mp3", 3, why);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(why, "") << "already said once";
  backend::PlaySound(handle);
}

TEST_F(SdlSound, RealMp3Loads) {
  Open("dummy");
  EXPECT_EQ(said_, "");
  std::string why;
  const int handle = backend::LoadSound(ZORB_FIXTURES "/sounds/beep.mp3", 3, why);
  EXPECT_GE(handle, 0) << why;
  for (int i = 0; i < 5; ++i) backend::PlaySound(handle);  // more plays than voices
}

struct BadSound {
  const char* name;
  std::string bytes;   // the file's contents; "-" for no file at all
  const char* reason;  // the start of the reason given
};

class BadSounds : public SdlSound, public ::testing::WithParamInterface<BadSound> {};

TEST_P(BadSounds, GiveMinusOneAndAReason) {
  Open("dummy");
  const std::string path =
      GetParam().bytes == "-" ? (folder_ / "missing.mp3").string() : Write("bakuhatu.mp3", GetParam().bytes);
  std::string why;
  const int handle = backend::LoadSound(path, 3, why);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(why.rfind(GetParam().reason, 0), 0u) << why;
  backend::PlaySound(handle);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSounds,
                         ::testing::Values(BadSound{"Missing", "-", "cannot open it"},
                                           BadSound{"Empty", "", "the file is empty"},
                                           BadSound{"Text", "This is no sound but a note about one.\n", "not a sound"},
                                           BadSound{"Zeros", std::string(4096, '\0'), "not a sound"}),
                         [](const ::testing::TestParamInfo<BadSound>& info) { return std::string(info.param.name); });

// While the device is still opening, a sound is decoded in the background; its first play waits for it.
TEST_F(SdlSound, SoundLoadedWhileTheDeviceOpensStillPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(0), 0);
  sdl::StartAudio();
  std::string why;
  const int handle = backend::LoadSound(ZORB_FIXTURES "/sounds/beep.mp3", 3, why);
  EXPECT_GE(handle, 0) << why;
  for (int i = 0; i < 4; ++i) backend::PlaySound(handle);
}

TEST_F(SdlSound, BadSoundLoadedWhileTheDeviceOpensPlaysNothingAndIsNamedOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(0), 0);
  const std::string path = Write("bakuhatu.mp3", "This is no sound but a note about one.\n");
  ::testing::internal::CaptureStderr();
  sdl::StartAudio();
  std::string why;
  const int handle = backend::LoadSound(path, 3, why);
  backend::PlaySound(handle);
  backend::PlaySound(handle);
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (handle >= 0) {
    // Decoded after LoadSound returned: the reason comes on stderr, once.
    EXPECT_EQ(said.rfind("zorb: cannot load sound " + path + ": not a sound", 0), 0u) << said;
    EXPECT_EQ(said.find("zorb:", 1), std::string::npos) << said;
  } else {
    EXPECT_EQ(why.rfind("not a sound", 0), 0u) << why;  // the device was open already
  }
}

TEST_F(SdlSound, TooLargeIsRefusedBeforeItIsRead) {
  Open("dummy");
  const std::string path = Write("huge.mp3", "");
  fs::resize_file(path, 40u << 20);  // sparse: nothing is written
  std::string why;
  EXPECT_EQ(backend::LoadSound(path, 3, why), -1);
  EXPECT_EQ(why, "the file is too large");
}

}  // namespace
