// alsa_sound.cpp -- sounds on ALSA: each sound decoded once into samples at the device's rate, and the
// voices mixed by a thread of our own into the device's buffer.
//
// Loading the libraries and opening the device can take a sound server tens of milliseconds, so both
// happen on the sound thread, and only once the first frame is on the screen (or a sound is wanted
// sooner): until then the window and the pictures have the cores to themselves. A sound loaded
// meanwhile is decoded on that thread once the device is open, and its first play waits for it. While
// no voice plays the thread writes nothing and sleeps.
#include "platform/linux/alsa_sound.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/mp3_decoder.h"
#include "platform/linux/sound_libraries.h"
#include "platform/linux/voice_mixer.h"

namespace alsa_sound {
namespace {

using Clock = std::chrono::steady_clock;

// About 23 ms of sound queued in the device, written a quarter at a time: a play is heard within 30 ms.
constexpr unsigned kLatencyMicroseconds = 23220;

enum class Device { Closed, Opening, Open, Missing };

struct Sound {
  bool decoding = true;        // until the bytes are decoded, or known to be no sound
  std::vector<uint8_t> bytes;  // kept until then
  Samples samples;             // null when the bytes are no sound, or there is no device
  std::string why;
};

// What the game's thread and the sound thread share, all under one lock.
std::mutex soundLock;
std::condition_variable changed;
Device device = Device::Closed;
bool allowedToOpen = false;
bool closing = false;
std::vector<std::shared_ptr<Sound>> sounds;
std::deque<std::shared_ptr<Sound>> toDecode;  // loaded while the device was opening
std::vector<Voice> voices;

std::thread soundThread;

// Loaded by the sound thread before the device is said to be open; read by either thread afterwards.
AlsaLibrary alsa;
Mpg123Library mpg123;

// ALSA prints its errors on stderr unless told otherwise (a machine without a card gets a screenful); the
// game says in one line what went wrong instead, with the first thing ALSA said.
std::mutex alsaSaidLock;
std::string alsaSaid;

__attribute__((format(printf, 5, 6))) void KeepAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/,
                                                         int /*error*/, const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  std::lock_guard<std::mutex> held(alsaSaidLock);
  if (alsaSaid.empty()) alsaSaid = text;
}

std::string FirstAlsaError() {
  std::lock_guard<std::mutex> held(alsaSaidLock);
  return alsaSaid;
}

struct Pcm {
  snd_pcm_t* handle = nullptr;
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t blockFrames = 0;
};

// Loads the libraries and opens the device; false, with why, when there is no device to play on.
bool OpenDevice(const std::string& name, Pcm& pcm, std::string& why) {
  if (!LoadMpg123Library(mpg123, why) || !LoadAlsaLibrary(alsa, why)) return false;
  alsa.LibErrorSetHandler(KeepAlsaError);
  {
    std::lock_guard<std::mutex> held(alsaSaidLock);
    alsaSaid.clear();
  }
  // Opened without blocking, so that a card another program holds is an error rather than a wait.
  int error = alsa.PcmOpen(&pcm.handle, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error >= 0) error = alsa.PcmNonblock(pcm.handle, 0);
  if (error >= 0) {
    error = alsa.PcmSetParams(pcm.handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels, kRate, 1,
                              kLatencyMicroseconds);
  }
  snd_pcm_uframes_t period = 0;
  if (error >= 0) error = alsa.PcmGetParams(pcm.handle, &pcm.bufferFrames, &period);
  if (error < 0) {
    const std::string said = FirstAlsaError();
    why = "ALSA cannot open \"" + name + "\": " + (said.empty() ? alsa.Strerror(error) : said);
    if (pcm.handle) alsa.PcmClose(pcm.handle);
    pcm.handle = nullptr;
    return false;
  }
  pcm.blockFrames = std::clamp<snd_pcm_uframes_t>(period, 64, std::max<snd_pcm_uframes_t>(pcm.bufferFrames, 64));
  return true;
}

// Writes a whole block, blocking while the device is full; recovers from an underrun (the thread was late)
// or a suspend. False, with why, when the device is gone.
bool WriteBlock(const Pcm& pcm, const std::vector<int16_t>& block, std::string& why) {
  const int16_t* at = block.data();
  snd_pcm_uframes_t left = pcm.blockFrames;
  while (left > 0) {
    const snd_pcm_sframes_t written = alsa.PcmWritei(pcm.handle, at, left);
    if (written < 0) {
      if (alsa.PcmRecover(pcm.handle, static_cast<int>(written), 1) < 0) {
        why = alsa.Strerror(static_cast<int>(written));
        return false;
      }
      continue;
    }
    at += written * kChannels;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  return true;
}

// A card takes samples as fast as it plays them; the null and file devices take them at once. Such a
// device is kept a buffer ahead of the clock, as a card would be, so that a play lasts as long as it sounds
// (and a game that plays on it does not spin).
struct Pace {
  Clock::time_point since;
  uint64_t framesSince = 0;

  void Restart() {
    since = Clock::now();
    framesSince = 0;
  }
  void AfterWrite(const Pcm& pcm) {
    framesSince += pcm.blockFrames;
    const snd_pcm_sframes_t room = alsa.PcmAvailUpdate(pcm.handle);
    if (room >= 0 && static_cast<snd_pcm_uframes_t>(room) < pcm.bufferFrames) {
      // The device holds what it has not played yet: it keeps time itself.
      since = Clock::now();
      framesSince = pcm.bufferFrames - static_cast<snd_pcm_uframes_t>(room);
      return;
    }
    if (framesSince <= pcm.bufferFrames) return;
    const auto ahead = std::chrono::microseconds((framesSince - pcm.bufferFrames) * 1000000 / kRate);
    std::this_thread::sleep_until(since + ahead);
  }
};

// No device to play on from now: nothing plays, and a sound waiting to be decoded will not be (that there
// is no sound has been said). The lock is held.
void GiveUpDevice() {
  device = Device::Missing;
  voices.clear();
  for (const std::shared_ptr<Sound>& sound : toDecode) sound->decoding = false;
  toDecode.clear();
}

// Decodes a sound loaded while the device was opening, with the lock released: the game may play others.
void DecodeWaiting(Sound& sound, const std::vector<uint8_t>& bytes) {
  auto samples = std::make_shared<std::vector<int16_t>>();
  std::string why;
  const bool decoded = DecodeMp3(mpg123, bytes, *samples, why);
  {
    std::lock_guard<std::mutex> held(soundLock);
    if (decoded) sound.samples = std::move(samples);
    sound.why = why;
    sound.decoding = false;
  }
  changed.notify_all();
}

// Mixes the voices into the device until the game closes the sound. The device runs only while a voice
// plays, and until a buffer of silence has followed, so that the end of the last sound is heard before
// the device stops.
void MixUntilClosed(const Pcm& pcm) {
  std::vector<int16_t> block(pcm.blockFrames * kChannels);
  bool running = false;
  bool prepared = true;  // a device is opened ready to play
  snd_pcm_uframes_t silenceWritten = 0;
  Pace pace;
  for (;;) {
    std::shared_ptr<Sound> waiting;
    std::vector<uint8_t> bytes;
    bool played = false;
    {
      std::unique_lock<std::mutex> held(soundLock);
      if (!running) {
        changed.wait(held, [] { return closing || !toDecode.empty() || AnyVoicePlaying(voices); });
      }
      if (closing) return;
      if (!toDecode.empty()) {
        waiting = toDecode.front();
        toDecode.pop_front();
        bytes = std::move(waiting->bytes);
      } else {
        played = MixVoices(voices, block);
      }
    }
    if (waiting) {
      DecodeWaiting(*waiting, bytes);
      continue;
    }
    if (!played && silenceWritten >= pcm.bufferFrames) {
      alsa.PcmDrop(pcm.handle);
      running = prepared = false;
      continue;
    }
    if (!running) {
      if (!prepared) alsa.PcmPrepare(pcm.handle);  // should it fail, the write says why
      running = prepared = true;
      pace.Restart();
    }
    std::string why;
    if (!WriteBlock(pcm, block, why)) {
      std::fprintf(stderr, "zorb: the audio device stopped (%s); the game plays on without sound\n", why.c_str());
      {
        std::lock_guard<std::mutex> held(soundLock);
        GiveUpDevice();
      }
      changed.notify_all();
      return;
    }
    silenceWritten = played ? 0 : silenceWritten + pcm.blockFrames;
    pace.AfterWrite(pcm);
  }
}

// The sound thread: waits until the device may open, opens it, then mixes until the sound is closed.
void RunDevice(std::string name) {
  {
    std::unique_lock<std::mutex> held(soundLock);
    changed.wait(held, [] { return allowedToOpen || closing; });
    if (closing) return;
  }
  Pcm pcm;
  std::string why;
  const bool opened = OpenDevice(name, pcm, why);
  if (!opened) std::fprintf(stderr, "zorb: no audio device (%s); the game plays without sound\n", why.c_str());
  {
    std::lock_guard<std::mutex> held(soundLock);
    if (opened) {
      device = Device::Open;
    } else {
      GiveUpDevice();
    }
  }
  changed.notify_all();
  if (!opened) return;
  MixUntilClosed(pcm);
  alsa.PcmClose(pcm.handle);
}

// Lets the device open now, rather than at the first frame; the lock is held.
void AllowOpening() {
  allowedToOpen = true;
  changed.notify_all();
}

// The sound with that number, or null; the lock is held.
std::shared_ptr<Sound> Find(int handle) {
  if (handle < 0 || handle >= static_cast<int>(sounds.size())) return nullptr;
  return sounds[static_cast<size_t>(handle)];
}

}  // namespace

void Start() {
  Close();
  const char* named = std::getenv("ZORB_AUDIO_DEVICE");
  {
    std::lock_guard<std::mutex> held(soundLock);
    device = Device::Opening;
    allowedToOpen = false;
    closing = false;
  }
  soundThread = std::thread(RunDevice, std::string(named && *named ? named : "default"));
}

void LetOpen() {
  std::lock_guard<std::mutex> held(soundLock);
  AllowOpening();
}

void OpenNow() {
  Start();
  std::unique_lock<std::mutex> held(soundLock);
  AllowOpening();
  changed.wait(held, [] { return device != Device::Opening; });
}

void Close() {
  if (!soundThread.joinable()) return;
  {
    std::lock_guard<std::mutex> held(soundLock);
    closing = true;
  }
  changed.notify_all();
  soundThread.join();
  backend::ReleaseSounds();
  std::lock_guard<std::mutex> held(soundLock);
  device = Device::Closed;
}

}  // namespace alsa_sound

namespace backend {

using namespace alsa_sound;

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  auto sound = std::make_shared<Sound>();
  std::unique_lock<std::mutex> held(soundLock);
  if (device == Device::Opening) {
    sound->bytes = std::move(bytes);
    toDecode.push_back(sound);
  } else if (device == Device::Open) {
    held.unlock();
    auto samples = std::make_shared<std::vector<int16_t>>();
    if (!DecodeMp3(mpg123, bytes, *samples, why)) return -1;
    sound->samples = std::move(samples);
    sound->decoding = false;
    held.lock();
  } else {
    return -1;  // no device: said once already
  }
  sounds.push_back(std::move(sound));
  return static_cast<int>(sounds.size()) - 1;
}

int SoundReady(int handle, bool wait, std::string& why) {
  std::unique_lock<std::mutex> held(soundLock);
  const std::shared_ptr<Sound> sound = Find(handle);
  if (!sound) return -1;
  if (wait) {
    AllowOpening();
    changed.wait(held, [&] { return !sound->decoding; });
  }
  if (sound->decoding) return 0;
  if (sound->samples) return 1;
  why = sound->why;
  return -1;
}

void PlayOnVoice(int handle, int voice) {
  std::unique_lock<std::mutex> held(soundLock);
  const std::shared_ptr<Sound> sound = Find(handle);
  if (!sound || voice < 0) return;
  // The first play of a sound still being decoded waits for it, so that it is heard.
  AllowOpening();
  changed.wait(held, [&] { return !sound->decoding; });
  if (device != Device::Open || !sound->samples) return;
  if (voices.size() <= static_cast<size_t>(voice)) voices.resize(static_cast<size_t>(voice) + 1);
  voices[static_cast<size_t>(voice)] = Voice{sound->samples, 0};
  changed.notify_all();
}

bool VoicePlaying(int voice) {
  std::lock_guard<std::mutex> held(soundLock);
  return voice >= 0 && static_cast<size_t>(voice) < voices.size() && voices[static_cast<size_t>(voice)].samples;
}

void ReleaseSounds() {
  std::lock_guard<std::mutex> held(soundLock);
  voices.clear();
  sounds.clear();
  toDecode.clear();
}

}  // namespace backend
