// sdl_sound.cpp -- sounds on SDL2_mixer: a sound's bytes decoded into a chunk, a voice a mixer channel.
//
// Opening the audio device can take a sound server tens of milliseconds, so it is opened on a thread of
// its own, and only once the first frame is on the screen (or a sound is wanted sooner): until then the
// window, the pictures and the font have the cores to themselves. A sound loaded meanwhile is decoded on
// a thread too, once the device is open, and its first play waits for it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_mixer_library.h"

namespace sdl {
namespace {

struct Decoded {
  Mix_Chunk* chunk = nullptr;  // null when the bytes are no sound
  std::string why;
};

struct Sound {
  std::shared_future<Decoded> decoding;  // until it is known whether the sound decodes
  Decoded decoded;
};

MixerLibrary mix;
bool audioOpen = false;
std::promise<void> goAhead;  // kept by the main thread: set when the device may open
bool wentAhead = true;
std::shared_future<void> opening;
std::vector<Sound> sounds;

// A driver worth trying here: ALSA, sndio and OSS only where their device nodes exist (otherwise they fill
// stderr with errors of their own), the file and null drivers only when asked for by SDL_AUDIODRIVER.
bool WorthTrying(const char* driver) {
  // sndio on Linux plays through ALSA and, like it, complains on stderr when there is no card.
  if (SDL_strcmp(driver, "alsa") == 0 || SDL_strcmp(driver, "sndio") == 0) return access("/dev/snd", F_OK) == 0;
  if (SDL_strcmp(driver, "dsp") == 0) return access("/dev/dsp", F_OK) == 0;
  return SDL_strcmp(driver, "disk") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

// Chooses, on the calling thread, which drivers SDL may try: hints are not safe to set from two threads.
bool ChooseDrivers() {
  if (SDL_getenv("SDL_AUDIODRIVER")) return true;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* driver = SDL_GetAudioDriver(i);
    if (WorthTrying(driver)) drivers.append(drivers.empty() ? "" : ",").append(driver);
  }
  if (drivers.empty()) return false;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  return true;
}

// SDL keeps its error text per thread; a thread SDL did not start must free it before it ends.
struct SdlThreadData {
  ~SdlThreadData() { SDL_TLSCleanup(); }
};

// Runs on a thread of its own. SDL lets the audio subsystem be started and SDL2_mixer opened from any
// thread (only video and events are bound to the main thread); nothing else calls SDL's audio or the
// mixer meanwhile, since every other use waits for this thread first (WaitForAudio). Hints are read here
// but were set on the main thread before it started.
void OpenDevice(bool driversChosen) {
  SdlThreadData freedOnReturn;
  std::string why;
  if (!driversChosen) {
    why = "no sound server or sound card found";
  } else if (!LoadMixerLibrary(mix, why)) {
    // why says what is missing
  } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = SDL_GetError();
  } else {
    mix.Init(MIX_INIT_MP3);
    mix.AllocateChannels(0);
    audioOpen = true;
    return;
  }
  std::fprintf(stderr, "zorb: no audio device (%s); the game plays without sound\n", why.c_str());
}

// Waits until the device is open (or known to be missing).
void WaitForAudio() {
  LetAudioOpen();
  if (opening.valid()) opening.wait();
}

bool AudioStillOpening() {
  return opening.valid() && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

Decoded Decode(const std::vector<uint8_t>& bytes) {
  Decoded decoded;
  decoded.chunk = mix.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!decoded.chunk) decoded.why = std::string("not a sound the game can play (") + SDL_GetError() + ")";
  return decoded;
}

// Decoded on a thread once the device is open; without a device there is nothing to say again.
// Runs on a thread of its own, once the device thread has ended. Mix_LoadWAV_RW only reads the mixer's
// format, fixed since the device opened, and builds a chunk nobody sees before this thread ends (a play
// of this sound waits for it); the main thread may meanwhile play other sounds, which SDL_mixer does
// under the audio device's lock. SDL's error text is the calling thread's own.
Decoded DecodeWhenOpen(std::vector<uint8_t> bytes) {
  SdlThreadData freedOnReturn;
  opening.wait();
  return audioOpen ? Decode(bytes) : Decoded{};
}

// The chunk of a sound whose decoding has ended, or null.
Mix_Chunk* Settled(int handle) {
  if (handle < 0 || handle >= static_cast<int>(sounds.size())) return nullptr;
  Sound& sound = sounds[handle];
  if (sound.decoding.valid()) {
    sound.decoded = sound.decoding.get();
    sound.decoding = {};
  }
  return sound.decoded.chunk;
}

}  // namespace

void StartAudio() {
  WaitForAudio();
  goAhead = {};
  wentAhead = false;
  opening = std::async(
                std::launch::async,
                [](std::future<void> allowed, bool driversChosen) {
                  // Only once the main thread says so: it starts SDL's other subsystems (the controllers at the
                  // first frame), and SDL's subsystem starts must not overlap.
                  allowed.wait();
                  OpenDevice(driversChosen);
                },
                goAhead.get_future(), ChooseDrivers())
                .share();
}

void LetAudioOpen() {
  if (wentAhead) return;
  wentAhead = true;
  goAhead.set_value();
}

void OpenAudio() {
  StartAudio();
  WaitForAudio();
}

void CloseAudio() {
  WaitForAudio();
  backend::ReleaseSounds();
  if (audioOpen) {
    mix.CloseAudio();
    mix.Quit();
  }
  audioOpen = false;
}

}  // namespace sdl

namespace backend {

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  const bool later = sdl::AudioStillOpening();
  if (!later && !sdl::audioOpen) return -1;  // already reported once
  sdl::Sound sound;
  if (later) {
    sound.decoding = std::async(std::launch::async, sdl::DecodeWhenOpen, std::move(bytes)).share();
  } else {
    sound.decoded = sdl::Decode(bytes);
    if (!sound.decoded.chunk) {
      why = sound.decoded.why;
      return -1;
    }
  }
  sdl::sounds.push_back(std::move(sound));
  return static_cast<int>(sdl::sounds.size()) - 1;
}

int SoundReady(int handle, bool wait, std::string& why) {
  if (handle < 0 || handle >= static_cast<int>(sdl::sounds.size())) return -1;
  const sdl::Sound& sound = sdl::sounds[handle];
  if (!wait && sound.decoding.valid() &&
      sound.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return 0;
  }
  // A sound wanted now lets the device open without waiting for the first frame.
  if (wait) sdl::LetAudioOpen();
  if (sdl::Settled(handle)) return 1;
  why = sdl::sounds[handle].decoded.why;
  return -1;
}

void PlayOnVoice(int handle, int voice) {
  sdl::WaitForAudio();
  Mix_Chunk* chunk = sdl::audioOpen ? sdl::Settled(handle) : nullptr;
  if (!chunk || voice < 0) return;
  if (sdl::mix.AllocateChannels(-1) <= voice) sdl::mix.AllocateChannels(voice + 1);
  sdl::mix.PlayChannelTimed(voice, chunk, 0, -1);
}

bool VoicePlaying(int voice) {
  sdl::WaitForAudio();
  return sdl::audioOpen && voice >= 0 && voice < sdl::mix.AllocateChannels(-1) && sdl::mix.Playing(voice) != 0;
}

void ReleaseSounds() {
  sdl::WaitForAudio();
  if (sdl::audioOpen) sdl::mix.HaltChannel(-1);
  for (int handle = 0; handle < static_cast<int>(sdl::sounds.size()); ++handle) {
    if (Mix_Chunk* chunk = sdl::Settled(handle)) sdl::mix.FreeChunk(chunk);
  }
  sdl::sounds.clear();
}

}  // namespace backend
