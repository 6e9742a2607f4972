// alsa_sound_test.cpp -- the Linux backend's sound: decoding bytes (at once, or on the sound thread while
// the device opens), playing a sound on a chosen voice until it ends, what reaches the device, and a machine
// without a device. ALSA's null device plays into nothing and its file device into a file, so no card is
// needed. What a file must be and which voice a play takes is the common half's, tested headless.
#include "platform/linux/sound/alsa_sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/sound/mp3_decoder.h"
#include "platform/linux/sound/sound_libraries.h"
#include "platform/messages.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Beep() { return ReadBytes(ZORB_FIXTURES "/sounds/beep.mp3"); }
std::vector<uint8_t> Explosion() { return ReadBytes(ZORB_MEDIA "/bakuhatu.mp3"); }
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::vector<uint8_t> FirstBytes(std::vector<uint8_t> bytes, size_t count) {
  bytes.resize(std::min(count, bytes.size()));
  return bytes;
}

// The samples the device should be given for a sound: decoded here, apart from the backend.
std::vector<int16_t> Decoded(const std::vector<uint8_t>& bytes) {
  alsa_sound::Mpg123Library mpg123;
  std::string why;
  std::vector<int16_t> samples;
  EXPECT_TRUE(alsa_sound::LoadMpg123Library(mpg123, why)) << why;
  EXPECT_TRUE(alsa_sound::DecodeMp3(mpg123, bytes, samples, why)) << why;
  return samples;
}

// The sound's state once it is known (decoded, or not a sound), as the game would see it frame by frame.
int ReadyWithin(int sound, std::string& why) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int ready = 0;
  while ((ready = backend::SoundReady(sound, false, why)) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ready;
}

// Plays the sound as the game would, frame after frame, until the device is open and the voice plays.
bool PlayOnceOpen(int sound, int voice) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!backend::VoicePlaying(voice) && Clock::now() < deadline) {
    backend::PlayOnVoice(sound, voice);
    if (!backend::VoicePlaying(voice)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return backend::VoicePlaying(voice);
}

// Waits until the file has not grown for a while (at most 10 s); false when it goes on growing. A sound
// thread held back by a busy machine only makes it settle later.
bool StopsGrowing(const std::filesystem::path& file) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  auto size = std::filesystem::file_size(file);
  auto unchangedSince = Clock::now();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto now = std::filesystem::file_size(file);
    if (now != size) {
      size = now;
      unchangedSince = Clock::now();
    } else if (Clock::now() - unchangedSince > std::chrono::milliseconds(300)) {
      return true;
    }
  }
  return false;
}

bool WaitUntilSilent(int voice) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (backend::VoicePlaying(voice) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !backend::VoicePlaying(voice);
}

class AlsaSound : public ::testing::Test {
 protected:
  void Open(const std::string& device, bool inBackground = false) {
    // Each test is a session of the kit's, which says afresh what it says once.
    messages::ForgetSaidOnce();
    setenv("ZORB_AUDIO_DEVICE", device.c_str(), 1);
    ::testing::internal::CaptureStderr();
    // In the background: the device waits for the first frame (Start), as in the game.
    if (!inBackground) alsa_sound::OpenNow();
    said_ = ::testing::internal::GetCapturedStderr();
  }
  // ALSA's file device: what is played is written to a file, as raw 16-bit stereo samples.
  std::string FileDevice() {
    output_ = std::filesystem::temp_directory_path() / ("zorb-sound-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(output_);
    return "file:FILE=" + output_.string() + ",FORMAT=raw";
  }
  // What reached the file device, once the device is closed.
  std::vector<int16_t> Output() {
    alsa_sound::Close();
    const std::vector<uint8_t> bytes = ReadBytes(output_.string());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(samples.size() * sizeof(int16_t)),
              reinterpret_cast<uint8_t*>(samples.data()));
    return samples;
  }
  void TearDown() override {
    alsa_sound::Close();
    if (!output_.empty()) std::filesystem::remove(output_);
    unsetenv("ZORB_AUDIO_DEVICE");
  }

  std::string said_;
  std::filesystem::path output_;
};

class MissingDevices : public AlsaSound, public ::testing::WithParamInterface<const char*> {};

// One line of the game's own, with ALSA's reason; nothing of what ALSA would print itself.
TEST_P(MissingDevices, TheGamePlaysSilentlyAndSaysSoOnce) {
  const std::string device = GetParam();
  if (device == "default" && access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
  Open(device);
  const std::string opening = "zorb: no audio device (ALSA cannot open \"" + device + "\": ";
  EXPECT_EQ(said_.rfind(opening, 0), 0u) << said_;
  EXPECT_GT(said_.size(), opening.size() + std::string("); the game plays without sound\n").size()) << said_;
  EXPECT_NE(said_.find("); the game plays without sound\n"), std::string::npos) << said_;
  EXPECT_EQ(std::count(said_.begin(), said_.end(), '\n'), 1) << said_;
  ::testing::internal::CaptureStderr();
  // Sounds are still decoded, for a device that may come; they play nothing meanwhile.
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  EXPECT_GE(sound, 0) << why;
  backend::PlayOnVoice(sound, 0);
  EXPECT_FALSE(backend::VoicePlaying(0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Names, MissingDevices, ::testing::Values("no-such-device", "hw:99", "default"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// A sound loaded before the device turns out missing is decoded all the same; its play returns at once.
TEST_F(AlsaSound, SoundLoadedWhileAMissingDeviceOpensDoesNotPlay) {
  Open("no-such-device", true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0);
  ::testing::internal::CaptureStderr();
  alsa_sound::Start();
  EXPECT_EQ(ReadyWithin(sound, why), 1) << why;
  backend::PlayOnVoice(sound, 0);
  EXPECT_FALSE(backend::VoicePlaying(0));
  alsa_sound::Close();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("zorb: no audio device ("), std::string::npos);
}

// The null device takes samples as fast as they come; the voice still lasts as long as its sound.
TEST_F(AlsaSound, DecodedSoundPlaysOnItsVoiceForAsLongAsItSounds) {
  Open("null");
  EXPECT_EQ(said_, "");
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  EXPECT_EQ(backend::SoundReady(sound, false, why), 1);
  const auto started = Clock::now();
  backend::PlayOnVoice(sound, 4);  // voices are made as they are asked for
  EXPECT_TRUE(backend::VoicePlaying(4));
  EXPECT_FALSE(backend::VoicePlaying(3));
  EXPECT_TRUE(WaitUntilSilent(4)) << "the beep lasts well under a second";
  const double beepSeconds = static_cast<double>(Decoded(Beep()).size()) / 2 / alsa_sound::kRate;
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - started).count(), beepSeconds - 0.05)
      << "played faster than it sounds";
}

TEST_F(AlsaSound, WhatIsPlayedReachesTheDeviceAsItWasDecoded) {
  Open(FileDevice());
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  backend::PlayOnVoice(sound, 0);
  ASSERT_TRUE(WaitUntilSilent(0));
  const std::vector<int16_t> beep = Decoded(Beep());
  const std::vector<int16_t> written = Output();
  ASSERT_GE(written.size(), beep.size());
  EXPECT_TRUE(std::equal(beep.begin(), beep.end(), written.begin())) << "the device starts with the play";
  EXPECT_TRUE(std::all_of(written.begin() + static_cast<ptrdiff_t>(beep.size()), written.end(), [](int16_t s) {
    return s == 0;
  })) << "silence after it";
  EXPECT_GT(*std::max_element(written.begin(), written.end()), 3000) << "the beep is loud";
}

// A play on a voice that is playing cuts the earlier sound off; the device stops once all is silent.
TEST_F(AlsaSound, APlayCutsOffItsVoiceAndTheDeviceStopsWhenSilent) {
  Open(FileDevice());
  std::string why;
  const int explosion = backend::DecodeSound(Explosion(), why);
  const int beep = backend::DecodeSound(Beep(), why);
  ASSERT_GE(explosion, 0) << why;
  ASSERT_GE(beep, 0) << why;
  backend::PlayOnVoice(explosion, 1);
  backend::PlayOnVoice(beep, 1);
  ASSERT_TRUE(WaitUntilSilent(1));
  EXPECT_TRUE(StopsGrowing(output_)) << "nothing is written while nothing plays";

  const std::vector<int16_t> beepSamples = Decoded(Beep());
  const std::vector<int16_t> written = Output();
  const auto beepAt = std::search(written.begin(), written.end(), beepSamples.begin(), beepSamples.end());
  ASSERT_NE(beepAt, written.end()) << "the beep was not played whole";
  EXPECT_LT(static_cast<size_t>(beepAt - written.begin()), Decoded(Explosion()).size() / 2)
      << "the explosion played on before the beep";
}

struct NotASound {
  const char* name;
  std::vector<uint8_t> bytes;
};

class NotSounds : public AlsaSound, public ::testing::WithParamInterface<NotASound> {};

// Decoded at once when the device is open, and on the sound thread while it opens: the same verdict.
TEST_P(NotSounds, AreRefusedWithTheDecodersReason) {
  for (bool inBackground : {false, true}) {
    Open("null", inBackground);
    std::string why;
    const int sound = backend::DecodeSound(GetParam().bytes, why);
    if (sound >= 0) {
      EXPECT_TRUE(inBackground) << "an open device decodes at once";
      alsa_sound::Start();
      EXPECT_EQ(ReadyWithin(sound, why), -1);
    }
    EXPECT_EQ(why.rfind("not a sound the game can play (", 0), 0u) << why;
    EXPECT_EQ(why.back(), ')') << why;
    alsa_sound::Close();
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, NotSounds,
                         ::testing::Values(NotASound{"Text", Bytes("This is no sound but a note about one.\n")},
                                           NotASound{"Zeros", std::vector<uint8_t>(4096, 0)}, NotASound{"Empty", {}},
                                           NotASound{"OnlyAFrameHeader", FirstBytes(Beep(), 4)}),
                         [](const ::testing::TestParamInfo<NotASound>& info) { return std::string(info.param.name); });

TEST_F(AlsaSound, ADamagedSoundPlaysWhatCameBeforeTheDamage) {
  Open("null");
  std::string why;
  const int sound = backend::DecodeSound(FirstBytes(Beep(), Beep().size() / 2), why);
  ASSERT_GE(sound, 0) << why;
  backend::PlayOnVoice(sound, 0);
  EXPECT_TRUE(backend::VoicePlaying(0));
}

// Until the first frame the device does not open: a sound loaded meanwhile waits to be decoded; wanted
// sooner, the device starts for it without the game waiting, and a play once it is decoded is heard.
TEST_F(AlsaSound, SoundLoadedBeforeTheDeviceOpensIsDecodedWhenWanted) {
  Open("null", true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  EXPECT_EQ(backend::SoundReady(sound, false, why), 0);
  EXPECT_EQ(backend::SoundReady(sound, true, why), 0) << "wanted, but not waited for";
  EXPECT_EQ(ReadyWithin(sound, why), 1) << why;
  EXPECT_TRUE(PlayOnceOpen(sound, 0));
}

// The first frame lets the device open; what was loaded before is decoded then, without being asked.
TEST_F(AlsaSound, AtTheFirstFrameTheDeviceOpensAndDecodesWhatWasLoaded) {
  Open("null", true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  alsa_sound::Start();
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (backend::SoundReady(sound, false, why) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(backend::SoundReady(sound, false, why), 1) << why;
}

// A play of a sound still waiting for the device (here before the first frame) starts the device and
// returns at once, skipped; the next play, once the sound is decoded, is heard from its beginning.
TEST_F(AlsaSound, APlayWhileTheDeviceOpensStartsItWithoutWaiting) {
  Open(FileDevice(), true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ASSERT_GE(sound, 0) << why;
  backend::PlayOnVoice(sound, 0);
  EXPECT_EQ(ReadyWithin(sound, why), 1) << why;
  ASSERT_TRUE(PlayOnceOpen(sound, 0));
  ASSERT_TRUE(WaitUntilSilent(0));
  const std::vector<int16_t> beep = Decoded(Beep());
  const std::vector<int16_t> written = Output();
  ASSERT_GE(written.size(), beep.size());
  EXPECT_TRUE(std::equal(beep.begin(), beep.end(), written.begin()));
}

TEST_F(AlsaSound, AGameClosedBeforeItsFirstFrameOpensNoDevice) {
  Open(FileDevice(), true);
  std::string why;
  EXPECT_GE(backend::DecodeSound(Beep(), why), 0);
  ::testing::internal::CaptureStderr();
  alsa_sound::Close();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(output_));
  EXPECT_FALSE(backend::VoicePlaying(0));
}

// A device that takes no more (a FIFO nobody reads, or whose reader stopped: as a hung sound server
// behind ALSA's plugin) never holds the game: its plays return at once, and closing returns promptly.
// Each case runs in a child process, where the sound thread left stuck in the device ends with it.
TEST(StuckDevice, NeverHoldsTheGamesThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool readerThenStops : {false, true}) {
    SCOPED_TRACE(readerThenStops ? "a reader that stops" : "no reader");
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("zorb-stuck-" + std::to_string(getpid()))).string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading without a read: the device's writes fill the FIFO, then wait for ever.
    const int reader = readerThenStops ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    EXPECT_EXIT(
        {
          setenv("ZORB_AUDIO_DEVICE", ("file:FILE=" + fifo + ",FORMAT=raw").c_str(), 1);
          std::string why;
          const int sound = backend::DecodeSound(Explosion(), why);
          alsa_sound::Start();
          const auto deadline = Clock::now() + std::chrono::seconds(2);
          auto longest = Clock::duration::zero();
          while (Clock::now() < deadline) {  // a frame's plays, for two seconds
            const auto before = Clock::now();
            backend::SoundReady(sound, true, why);
            backend::PlayOnVoice(sound, 0);
            longest = std::max(longest, Clock::now() - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
          }
          const auto closing = Clock::now();
          alsa_sound::Close();
          const auto closed = Clock::now() - closing;
          std::fprintf(stderr, "longest play %lld ms, close %lld ms\n",
                       static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()),
                       static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(closed).count()));
          std::_Exit(longest < std::chrono::milliseconds(100) && closed < std::chrono::milliseconds(500) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    if (reader >= 0) close(reader);
    std::filesystem::remove(fifo);
  }
}

// A device that fails (unplugged, busy, not there yet: here a file device whose folder is not made yet,
// so that its first write fails) is said once and opened again a few seconds later: a play then is heard.
TEST_F(AlsaSound, AFailedDeviceIsOpenedAgain) {
  const auto folder = std::filesystem::temp_directory_path() / ("zorb-later-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  output_ = folder / "out.raw";
  Open("file:FILE=" + output_.string() + ",FORMAT=raw", true);
  std::string why;
  const int sound = backend::DecodeSound(Beep(), why);
  ::testing::internal::CaptureStderr();
  alsa_sound::Start();
  ASSERT_EQ(ReadyWithin(sound, why), 1) << why;
  ASSERT_TRUE(PlayOnceOpen(sound, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its first write has failed
  std::filesystem::create_directory(folder);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  auto written = [&] {
    std::error_code error;
    const auto size = std::filesystem::file_size(output_, error);
    return !error && size > 0;
  };
  while (!written() && Clock::now() < deadline) {
    backend::PlayOnVoice(sound, 0);  // a play a frame or so, as a game goes on
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(WaitUntilSilent(0));
  const std::vector<int16_t> samples = Output();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("zorb: the audio device stopped (", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  ASSERT_FALSE(samples.empty()) << "the device was not opened again";
  EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 3000) << "the beep was heard";
  std::filesystem::remove_all(folder);
}

// The decoder gives the device's one format whatever the file's: the beep is a 22050 Hz mono file.
TEST(Mp3Decoder, ResamplesAndSpreadsAMonoFileToBothChannels) {
  const std::vector<int16_t> beep = Decoded(Beep());
  ASSERT_FALSE(beep.empty());
  const double seconds = static_cast<double>(beep.size()) / alsa_sound::kChannels / alsa_sound::kRate;
  EXPECT_GT(seconds, 0.12);  // 627 bytes at 32 kbit/s
  EXPECT_LT(seconds, 0.2);
  bool channelsAlike = true;
  for (size_t i = 0; i + 1 < beep.size(); i += 2) channelsAlike = channelsAlike && beep[i] == beep[i + 1];
  EXPECT_TRUE(channelsAlike);
}

}  // namespace
