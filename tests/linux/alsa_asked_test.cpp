// alsa_asked_test.cpp -- what the sound thread asks of ALSA, seen through a fake library table: the device
// opened without blocking, and a device that never takes another sample (a hung sound server) left by the
// sound thread once the sound is closed. No real device can show either: the null and file devices never
// make a write wait, and a blocking write on a stuck one holds only the sound thread, which the game never
// waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/sound/alsa_sound.h"
#include "platform/linux/sound/sound_libraries.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fake device: what it was asked, and a device with no room, ever. Asked without blocking it says so
// at once (-EAGAIN), as ALSA does; asked to block, a write waits until the test process ends.
struct FakeDevice {
  std::mutex lock;
  std::condition_variable never;
  std::vector<int> openModes;
  int closes = 0;
  std::atomic<int> calls{0};   // every call the sound thread made of it
  std::atomic<int> inside{0};  // threads in one of its calls now
  std::atomic<int> writes{0};
} fake;

struct Inside {
  Inside() {
    ++fake.calls;
    ++fake.inside;
  }
  ~Inside() { --fake.inside; }
};

snd_pcm_t* FakeHandle() {
  static char handle;
  return reinterpret_cast<snd_pcm_t*>(&handle);
}

int Open(snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int mode) {
  Inside in;
  std::lock_guard<std::mutex> held(fake.lock);
  fake.openModes.push_back(mode);
  *pcm = FakeHandle();
  return 0;
}
int Close(snd_pcm_t*) {
  Inside in;
  std::lock_guard<std::mutex> held(fake.lock);
  ++fake.closes;
  return 0;
}
int SetParams(snd_pcm_t*, snd_pcm_format_t, snd_pcm_access_t, unsigned, unsigned, int, unsigned) {
  Inside in;
  return 0;
}
int GetParams(snd_pcm_t*, snd_pcm_uframes_t* buffer, snd_pcm_uframes_t* period) {
  Inside in;
  *buffer = 1024;
  *period = 256;
  return 0;
}
int Succeed(snd_pcm_t*) {
  Inside in;
  return 0;
}
snd_pcm_sframes_t Write(snd_pcm_t*, const void*, snd_pcm_uframes_t) {
  Inside in;
  ++fake.writes;
  std::unique_lock<std::mutex> held(fake.lock);
  if (!fake.openModes.empty() && (fake.openModes.back() & SND_PCM_NONBLOCK)) return -EAGAIN;
  fake.never.wait(held, [] { return false; });
  return -EIO;
}
snd_pcm_sframes_t NoRoom(snd_pcm_t*) {
  Inside in;
  return 0;
}
int Recover(snd_pcm_t*, int error, int) {
  Inside in;
  return error;
}
int Wait(snd_pcm_t*, int timeout) {
  Inside in;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout, 20)));
  return 0;
}
const char* Strerror(int) { return "the fake device fails"; }
int SetHandler(snd_lib_error_handler_t) { return 0; }

const alsa_sound::AlsaLibrary kStuckDevice = {Open,  Close,  SetParams, GetParams, Succeed,  Succeed,
                                              Write, NoRoom, Recover,   Wait,      Strerror, SetHandler};

std::vector<uint8_t> Explosion() {
  std::ifstream file(ZORB_MEDIA "/bakuhatu.mp3", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(AlsaAsked, TheDeviceIsOpenedForPlaybackWithoutBlocking) {
  alsa_sound::UseAlsa(&kStuckDevice);
  alsa_sound::OpenNow();
  alsa_sound::Close();
  alsa_sound::UseAlsa(nullptr);
  std::lock_guard<std::mutex> held(fake.lock);
  ASSERT_EQ(fake.openModes.size(), 1u);
  EXPECT_NE(fake.openModes[0] & SND_PCM_NONBLOCK, 0) << "a full or busy device would hold the sound thread";
  EXPECT_EQ(fake.closes, 1);
  fake.openModes.clear();
  fake.closes = 0;
}

// A play fills the device, which takes nothing more; closing the sound ends the sound thread all the same:
// it closes the device and asks nothing of it afterwards. Run in a child process, where a thread left
// stuck in the device ends with it.
TEST(AlsaAsked, TheSoundThreadEndsAfterCloseOnAStuckDevice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alsa_sound::UseAlsa(&kStuckDevice);
        std::string why;
        const int sound = backend::DecodeSound(Explosion(), why);
        alsa_sound::OpenNow();
        backend::PlayOnVoice(sound, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (fake.writes == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fake.writes == 0) {
          std::fprintf(stderr, "the sound thread wrote nothing\n");
          std::_Exit(1);
        }
        alsa_sound::Close();
        const int callsAtClose = fake.calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int closes = 0;
        {
          std::lock_guard<std::mutex> held(fake.lock);
          closes = fake.closes;
        }
        std::fprintf(stderr, "closed %d, inside %d, calls after close %d\n", closes, fake.inside.load(),
                     fake.calls - callsAtClose);
        std::_Exit(closes == 1 && fake.inside == 0 && fake.calls == callsAtClose ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
