// alsa_sound.cpp -- sounds on ALSA: each sound decoded once into samples at the device's rate, and the
// voices mixed by a thread of our own into the device's buffer.
//
// Loading the libraries and opening the device can take a sound server tens of milliseconds, so both
// happen on the sound thread, which starts only once the first frame is on the screen (or a sound is
// wanted sooner): until then the window and the pictures have the cores to themselves. A sound loaded
// meanwhile is decoded on that thread first. While no voice plays the thread writes nothing and sleeps.
//
// The game's thread never waits for the device or the sound thread: a sound server that hangs (a stuck
// pulse or pipewire behind ALSA's plugin, a FIFO nobody reads) only silences the game. A play of a sound
// not decoded yet is skipped; writes wait a little at a time and look whether the game is closing; closing
// waits for the thread only briefly. A device that cannot be opened is tried again every few seconds, and
// one that goes away (unplugged) is opened again.
#include "platform/linux/sound/alsa_sound.h"

#include <algorithm>
#include <cerrno>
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
#include "platform/common/device_retry.h"
#include "platform/linux/sound/mp3_decoder.h"
#include "platform/linux/sound/sound_libraries.h"
#include "platform/linux/sound/voice_mixer.h"
#include "platform/messages.h"

namespace alsa_sound {
namespace {

using Clock = std::chrono::steady_clock;

// About 23 ms of sound queued in the device, written a quarter at a time: a play is heard within 30 ms.
constexpr unsigned kLatencyMicroseconds = 23220;

// How often a device that cannot be opened, or that went away, is tried again: every backend alike.
constexpr auto kRetryInterval = std::chrono::microseconds(kit::kAudioRetryMicros);
// Closing waits no longer for the sound thread: one stuck in the device is left to end with the process.
constexpr auto kLongestWaitForThread = std::chrono::milliseconds(150);
// How long a write waits for room in the device before it looks again whether the game is closing.
constexpr int kWriteWaitMilliseconds = 20;

// Waiting: not started yet (a sound loaded meanwhile waits); Opening: the sound thread loads the libraries
// and opens the device; Open; Retrying: no device to play on now, tried again now and then (said once);
// Missing: the libraries are not installed, so there will be no sound in this run (said once).
enum class Device { Waiting, Opening, Open, Retrying, Missing };

struct Sound {
  bool decoding = true;        // until the bytes are decoded, or known to be no sound
  std::vector<uint8_t> bytes;  // kept until then
  Samples samples;             // null when the bytes are no sound, or there is no device
  std::string why;
};

// Everything the sound holds. What the game's thread and the sound thread share is under lock.
struct State {
  std::mutex lock;
  std::condition_variable changed;
  Device device = Device::Waiting;
  bool closing = false;
  std::vector<std::shared_ptr<Sound>> sounds;
  std::deque<std::shared_ptr<Sound>> toDecode;  // loaded before the device was open
  std::vector<Voice> voices;
  std::thread thread;
  bool threadEnded = false;  // the sound thread has returned (or was never started)
  // Loaded by the sound thread before the device is said to be open, read by either thread afterwards;
  // loaded once for the whole run.
  AlsaLibrary alsa;
  Mpg123Library mpg123;
  // The first thing ALSA said while the device opened.
  std::mutex alsaSaidLock;
  std::string alsaSaid;

  // As before the start: no device, no sound, no voice. Called with the lock held and the thread joined.
  void Reset() {
    device = Device::Waiting;
    closing = false;
    threadEnded = false;
    sounds.clear();
    toDecode.clear();
    voices.clear();
  }
};
State state;
// The functions the sound thread takes instead of the library's (UseAlsa), or null.
const AlsaLibrary* alsaInstead = nullptr;

bool LoadAlsa(AlsaLibrary& alsa, std::string& why) {
  const AlsaLibrary* instead = nullptr;
  {
    std::lock_guard<std::mutex> held(state.lock);
    instead = alsaInstead;
  }
  if (!instead) return LoadAlsaLibrary(alsa, why);
  alsa = *instead;
  return true;
}

// ALSA prints its errors on stderr unless told otherwise (a machine without a card gets a screenful); the
// game says in one line what went wrong instead, with the first thing ALSA said.
__attribute__((format(printf, 5, 6))) void KeepAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/,
                                                         int /*error*/, const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  std::lock_guard<std::mutex> held(state.alsaSaidLock);
  if (state.alsaSaid.empty()) state.alsaSaid = text;
}

std::string FirstAlsaError() {
  std::lock_guard<std::mutex> held(state.alsaSaidLock);
  return state.alsaSaid;
}

struct Pcm {
  snd_pcm_t* handle = nullptr;
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t blockFrames = 0;
};

// Opens the device; false, with why, when there is no device to play on.
bool OpenDevice(const std::string& name, Pcm& pcm, std::string& why) {
  {
    std::lock_guard<std::mutex> held(state.alsaSaidLock);
    state.alsaSaid.clear();
  }
  // Without blocking: a card another program holds is an error rather than a wait, and a full device
  // answers at once, so that the thread can look whether the game is closing.
  int error = state.alsa.PcmOpen(&pcm.handle, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error >= 0) {
    error = state.alsa.PcmSetParams(pcm.handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels, kRate, 1,
                                    kLatencyMicroseconds);
  }
  snd_pcm_uframes_t period = 0;
  if (error >= 0) error = state.alsa.PcmGetParams(pcm.handle, &pcm.bufferFrames, &period);
  if (error < 0) {
    const std::string said = FirstAlsaError();
    why = "ALSA cannot open \"" + name + "\": " + (said.empty() ? state.alsa.Strerror(error) : said);
    if (pcm.handle) state.alsa.PcmClose(pcm.handle);
    pcm.handle = nullptr;
    return false;
  }
  pcm.blockFrames = std::clamp<snd_pcm_uframes_t>(period, 64, std::max<snd_pcm_uframes_t>(pcm.bufferFrames, 64));
  return true;
}

bool Closing() {
  std::lock_guard<std::mutex> held(state.lock);
  return state.closing;
}

enum class Written { Whole, Closing, DeviceGone };

// Writes a whole block, waiting while the device is full (a little at a time: the game may be closing);
// recovers from an underrun (the thread was late) or a suspend. DeviceGone, with why, when it is gone.
Written WriteBlock(const Pcm& pcm, const std::vector<int16_t>& block, std::string& why) {
  const int16_t* at = block.data();
  snd_pcm_uframes_t left = pcm.blockFrames;
  while (left > 0) {
    const snd_pcm_sframes_t written = state.alsa.PcmWritei(pcm.handle, at, left);
    if (written == -EAGAIN) {
      if (Closing()) return Written::Closing;
      state.alsa.PcmWait(pcm.handle, kWriteWaitMilliseconds);
      continue;
    }
    if (written < 0) {
      if (state.alsa.PcmRecover(pcm.handle, static_cast<int>(written), 1) < 0) {
        why = state.alsa.Strerror(static_cast<int>(written));
        return Written::DeviceGone;
      }
      continue;
    }
    at += written * kChannels;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  return Written::Whole;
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
    const snd_pcm_sframes_t room = state.alsa.PcmAvailUpdate(pcm.handle);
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

// No sound in this run (the libraries are missing): nothing plays, and a sound waiting to be decoded will
// not be (that there is no sound has been said). The lock is held.
void GiveUp() {
  state.device = Device::Missing;
  state.voices.clear();
  for (const std::shared_ptr<Sound>& sound : state.toDecode) sound->decoding = false;
  state.toDecode.clear();
}

// Decodes a sound loaded while the device was opening, with the lock released: the game may play others.
void DecodeWaiting(Sound& sound, const std::vector<uint8_t>& bytes) {
  auto samples = std::make_shared<std::vector<int16_t>>();
  std::string why;
  const bool decoded = DecodeMp3(state.mpg123, bytes, *samples, why);
  {
    std::lock_guard<std::mutex> held(state.lock);
    if (decoded) sound.samples = std::move(samples);
    sound.why = why;
    sound.decoding = false;
  }
  state.changed.notify_all();
}

// Decodes, one at a time, the sounds loaded before the libraries were loaded. False once the game closes.
bool DecodeLoaded() {
  for (;;) {
    std::shared_ptr<Sound> waiting;
    std::vector<uint8_t> bytes;
    {
      std::lock_guard<std::mutex> held(state.lock);
      if (state.closing) return false;
      if (state.toDecode.empty()) return true;
      waiting = state.toDecode.front();
      state.toDecode.pop_front();
      bytes = std::move(waiting->bytes);
    }
    DecodeWaiting(*waiting, bytes);
  }
}

// Mixes the voices into the device until the game closes the sound (true) or the device goes away (false,
// with why). The device runs only while a voice plays, and until a buffer of silence has followed, so that
// the end of the last sound is heard before the device stops.
bool MixUntilClosed(const Pcm& pcm, std::string& why) {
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
      std::unique_lock<std::mutex> held(state.lock);
      if (!running) {
        state.changed.wait(held,
                           [] { return state.closing || !state.toDecode.empty() || AnyVoicePlaying(state.voices); });
      }
      if (state.closing) return true;
      if (!state.toDecode.empty()) {
        waiting = state.toDecode.front();
        state.toDecode.pop_front();
        bytes = std::move(waiting->bytes);
      } else {
        played = MixVoices(state.voices, block);
      }
    }
    if (waiting) {
      DecodeWaiting(*waiting, bytes);
      continue;
    }
    if (!played && silenceWritten >= pcm.bufferFrames) {
      state.alsa.PcmDrop(pcm.handle);
      running = prepared = false;
      continue;
    }
    if (!running) {
      if (!prepared) state.alsa.PcmPrepare(pcm.handle);  // should it fail, the write says why
      running = prepared = true;
      pace.Restart();
    }
    const Written written = WriteBlock(pcm, block, why);
    if (written != Written::Whole) return written == Written::Closing;
    silenceWritten = played ? 0 : silenceWritten + pcm.blockFrames;
    pace.AfterWrite(pcm);
  }
}

// Sets the device's state and wakes whoever waits for it; a device that is not open plays nothing.
void DeviceIs(Device device) {
  {
    std::lock_guard<std::mutex> held(state.lock);
    state.device = device;
    if (device != Device::Open) state.voices.clear();
  }
  state.changed.notify_all();
}

// Sleeps until the next try at the device; false once the game closes.
bool AwaitRetry() {
  std::unique_lock<std::mutex> held(state.lock);
  return !state.changed.wait_for(held, kRetryInterval, [] { return state.closing; });
}

// The sound thread: loads the libraries and decodes what was loaded, then opens the device and mixes
// until the sound is closed, opening the device again whenever it cannot be opened or goes away.
void PlayOnDevice(const std::string& name) {
  std::string why;
  if (!LoadMpg123Library(state.mpg123, why) || !LoadAlsa(state.alsa, why)) {
    messages::Say(messages::Kind::kNoSound, "no audio device (" + why + "); the game plays without sound");
    {
      std::lock_guard<std::mutex> held(state.lock);
      GiveUp();
    }
    state.changed.notify_all();
    return;
  }
  state.alsa.LibErrorSetHandler(KeepAlsaError);
  // One line about the device for the whole session (the kind is said once): a player hears the rest.
  while (DecodeLoaded()) {
    Pcm pcm;
    if (!OpenDevice(name, pcm, why)) {
      messages::Say(messages::Kind::kNoSound, "no audio device (" + why + "); the game plays without sound");
      DeviceIs(Device::Retrying);
      if (!AwaitRetry()) return;
      continue;
    }
    DeviceIs(Device::Open);
    const bool closed = MixUntilClosed(pcm, why);
    state.alsa.PcmClose(pcm.handle);
    if (closed) return;
    messages::Say(messages::Kind::kNoSound, "the audio device stopped (" + why + "); the game plays on without sound");
    DeviceIs(Device::Retrying);
    if (!AwaitRetry()) return;
  }
}

void RunDevice(std::string name) {
  PlayOnDevice(name);
  {
    std::lock_guard<std::mutex> held(state.lock);
    state.threadEnded = true;
  }
  state.changed.notify_all();
}

// Starts the sound thread, which opens the device, unless it runs already; the lock is held.
void StartLocked() {
  if (state.device != Device::Waiting) return;
  state.device = Device::Opening;
  const char* named = std::getenv("ZORB_AUDIO_DEVICE");
  state.thread = std::thread(RunDevice, std::string(named && *named ? named : "default"));
}

// The sound with that number, or null; the lock is held.
std::shared_ptr<Sound> Find(int handle) {
  if (handle < 0 || handle >= static_cast<int>(state.sounds.size())) return nullptr;
  return state.sounds[static_cast<size_t>(handle)];
}

}  // namespace

void Start() {
  std::lock_guard<std::mutex> held(state.lock);
  StartLocked();
}

void OpenNow() {
  std::unique_lock<std::mutex> held(state.lock);
  StartLocked();
  state.changed.wait(held, [] { return state.device != Device::Opening; });
}

void Close() {
  std::unique_lock<std::mutex> held(state.lock);
  state.closing = true;
  state.changed.notify_all();
  if (state.thread.joinable() &&
      !state.changed.wait_for(held, kLongestWaitForThread, [] { return state.threadEnded; })) {
    // Stuck in the device: it keeps what it uses, which is never freed, and ends with the process.
    state.thread.detach();
    return;
  }
  held.unlock();
  if (state.thread.joinable()) state.thread.join();
  held.lock();
  state.Reset();
}

void UseAlsa(const AlsaLibrary* functions) {
  std::lock_guard<std::mutex> held(state.lock);
  alsaInstead = functions;
}

}  // namespace alsa_sound

namespace backend {

using namespace alsa_sound;

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  auto sound = std::make_shared<Sound>();
  std::unique_lock<std::mutex> held(state.lock);
  if (state.device == Device::Waiting || state.device == Device::Opening) {
    sound->bytes = std::move(bytes);
    state.toDecode.push_back(sound);
  } else if (state.device == Device::Open || state.device == Device::Retrying) {
    held.unlock();
    auto samples = std::make_shared<std::vector<int16_t>>();
    if (!DecodeMp3(state.mpg123, bytes, *samples, why)) return -1;
    sound->samples = std::move(samples);
    sound->decoding = false;
    held.lock();
  } else {
    return -1;  // no device: said once already
  }
  state.sounds.push_back(std::move(sound));
  return static_cast<int>(state.sounds.size()) - 1;
}

int SoundReady(int handle, bool wait, std::string& why) {
  std::unique_lock<std::mutex> held(state.lock);
  const std::shared_ptr<Sound> sound = Find(handle);
  if (!sound) return -1;
  // A sound wanted before the first frame starts the device; it is not waited for.
  if (wait) StartLocked();
  if (sound->decoding) return 0;
  if (sound->samples) return 1;
  why = sound->why;
  return -1;
}

void PlayOnVoice(int handle, int voice) {
  std::unique_lock<std::mutex> held(state.lock);
  const std::shared_ptr<Sound> sound = Find(handle);
  if (!sound || voice < 0) return;
  // A play before the first frame starts the device; the play itself is skipped until the sound is decoded.
  StartLocked();
  if (state.device != Device::Open || !sound->samples) return;
  if (state.voices.size() <= static_cast<size_t>(voice)) state.voices.resize(static_cast<size_t>(voice) + 1);
  state.voices[static_cast<size_t>(voice)] = Voice{sound->samples, 0};
  state.changed.notify_all();
}

bool VoicePlaying(int voice) {
  std::lock_guard<std::mutex> held(state.lock);
  return voice >= 0 && static_cast<size_t>(voice) < state.voices.size() &&
         state.voices[static_cast<size_t>(voice)].samples;
}

void ReleaseSounds() {
  std::lock_guard<std::mutex> held(state.lock);
  state.voices.clear();
  state.sounds.clear();
  state.toDecode.clear();
}

}  // namespace backend
