// sdl_sound_test.cpp -- the SDL backend's part of sound: decoding bytes (at once, or in the background while
// the device opens), playing a sound on a chosen voice until it ends, and a machine without an audio device.
// What a file must be and which voice a play takes is the common half's, tested headless.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace {

std::vector<uint8_t> Beep() {
  std::ifstream file(ZORB_FIXTURES "/sounds/beep.mp3", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class SdlSound : public ::testing::Test {
 protected:
  // The dummy driver plays into nothing in real time, so the tests need no sound card.
  void Open(const char* driver, bool inBackground = false) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    ASSERT_EQ(SDL_Init(0), 0);
    ::testing::internal::CaptureStderr();
    if (inBackground) {
      sdl::StartAudio();
    } else {
      sdl::OpenAudio();
    }
    said_ = ::testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    sdl::CloseAudio();
    SDL_Quit();
  }

  std::string said_;
};

TEST_F(SdlSound, WithoutAnAudioDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
  Open("no-such-driver");
  EXPECT_EQ(said_.rfind("zorb: no audio device (", 0), 0u) << said_;
  EXPECT_NE(said_.find("); the game plays without sound\n"), std::string::npos) << said_;
  std::string why;
  EXPECT_EQ(backend::DecodeSound(Beep(), why), -1);
  EXPECT_EQ(why, "") << "already said once";
  EXPECT_FALSE(backend::VoicePlaying(0));
}

TEST_F(SdlSound, DecodedSoundPlaysOnItsVoiceUntilItEnds) {
  Open("dummy");
  EXPECT_EQ(said_, "");
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  EXPECT_EQ(backend::SoundReady(sound, false, why), 1);
  backend::PlayOnVoice(sound, 4);  // voices are made as they are asked for
  EXPECT_TRUE(backend::VoicePlaying(4));
  EXPECT_FALSE(backend::VoicePlaying(3));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (backend::VoicePlaying(4) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(backend::VoicePlaying(4)) << "the beep lasts well under a second";
}

struct NotASound {
  const char* name;
  std::string bytes;
};

class NotSounds : public SdlSound, public ::testing::WithParamInterface<NotASound> {};

// Decoded at once when the device is open, and in the background while it opens: the same verdict.
TEST_P(NotSounds, AreRefusedWithTheDecodersReason) {
  for (bool inBackground : {false, true}) {
    Open("dummy", inBackground);
    std::string why;
    const int sound = backend::DecodeSound(Bytes(GetParam().bytes), why);
    if (sound >= 0) {
      EXPECT_EQ(backend::SoundReady(sound, true, why), -1);
    }
    EXPECT_EQ(why.rfind("not a sound the game can play (", 0), 0u) << why;
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, NotSounds,
                         ::testing::Values(NotASound{"Text", "This is no sound but a note about one.\n"},
                                           NotASound{"Zeros", std::string(4096, '\0')}),
                         [](const ::testing::TestParamInfo<NotASound>& info) { return std::string(info.param.name); });

// While the device is still opening, a sound is decoded in the background; asked without waiting it may
// still be under way, asked with waiting it is ready, and its play is heard.
TEST_F(SdlSound, SoundDecodedWhileTheDeviceOpensPlaysOnceReady) {
  Open("dummy", true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  EXPECT_GE(backend::SoundReady(sound, false, why), 0);
  EXPECT_EQ(backend::SoundReady(sound, true, why), 1) << why;
  backend::PlayOnVoice(sound, 0);
  EXPECT_TRUE(backend::VoicePlaying(0));
}

}  // namespace
