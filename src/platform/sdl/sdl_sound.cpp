// sdl_sound.cpp -- sounds on SDL2_mixer: each sound owns a few voices and a new play takes a free one
// (or the one that started first), always from the sound's beginning.
//
// Opening the audio device can take a sound server tens of milliseconds, so it is opened on a thread of
// its own, and only once the first frame is on the screen (or a sound is wanted sooner): until then the
// window, the pictures and the font have the cores to themselves. A sound loaded meanwhile is decoded on
// a thread too, once the device is open, and its first play waits for it.
#include <sys/stat.h>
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

constexpr long long kMaxSoundFileBytes = 32LL * 1024 * 1024;

struct Sound {
  std::shared_future<Mix_Chunk*> decoding;  // until the sound is first needed
  Mix_Chunk* chunk = nullptr;
  int firstChannel = 0;
  int voices = 0;
  std::vector<Uint64> startedAt;
};

// How long the device waits for the first frame before it opens anyway.
constexpr auto kLongestDelay = std::chrono::seconds(1);

MixerLibrary mix;
bool audioOpen = false;
std::promise<void> goAhead;  // kept by the main thread: set when the device may open
bool wentAhead = true;
std::shared_future<void> opening;
std::vector<Sound> sounds;
int channelsInUse = 0;
Uint64 plays = 0;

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

Mix_Chunk* Decode(const std::string& path, std::string& why) {
  Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) why = std::string("not a sound the game can play (") + SDL_GetError() + ")";
  return chunk;
}

// Decoded on a thread once the device is open; a failure is said there, as LoadSoundMem would have.
Mix_Chunk* DecodeWhenOpen(std::string path) {
  SdlThreadData freedOnReturn;
  opening.wait();
  if (!audioOpen) return nullptr;
  std::string why;
  Mix_Chunk* chunk = Decode(path, why);
  if (!chunk) std::fprintf(stderr, "zorb: cannot load sound %s: %s\n", path.c_str(), why.c_str());
  return chunk;
}

// The sound ready to play, or nullptr for one that plays nothing.
Sound* ReadySound(int handle) {
  if (handle < 0 || handle >= static_cast<int>(sounds.size())) return nullptr;
  Sound& sound = sounds[handle];
  if (sound.decoding.valid()) {
    sound.chunk = sound.decoding.get();
    sound.decoding = {};
  }
  return sound.chunk ? &sound : nullptr;
}

}  // namespace

void StartAudio() {
  WaitForAudio();
  goAhead = {};
  wentAhead = false;
  opening = std::async(
                std::launch::async,
                [](std::future<void> allowed, bool driversChosen) {
                  allowed.wait_for(kLongestDelay);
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

int LoadSound(const std::string& path, int voices, std::string& why) {
  const bool later = sdl::AudioStillOpening();
  if (!later && !sdl::audioOpen) return -1;  // already reported once
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = "cannot open it";
    return -1;
  }
  if (info.st_size > sdl::kMaxSoundFileBytes) {
    why = "the file is too large";
    return -1;
  }
  if (info.st_size == 0) {
    why = "the file is empty";
    return -1;
  }
  sdl::Sound sound;
  if (later) {
    sound.decoding = std::async(std::launch::async, sdl::DecodeWhenOpen, path).share();
  } else if (!(sound.chunk = sdl::Decode(path, why))) {
    return -1;
  }
  sound.firstChannel = sdl::channelsInUse;
  sound.voices = voices;
  sound.startedAt.assign(voices, 0);
  sdl::channelsInUse += voices;
  sdl::sounds.push_back(std::move(sound));
  return static_cast<int>(sdl::sounds.size()) - 1;
}

void PlaySound(int handle) {
  sdl::WaitForAudio();
  sdl::Sound* sound = sdl::audioOpen ? sdl::ReadySound(handle) : nullptr;
  if (!sound) return;
  if (sdl::mix.AllocateChannels(-1) < sdl::channelsInUse) sdl::mix.AllocateChannels(sdl::channelsInUse);
  int voice = 0;
  for (int v = 0; v < sound->voices; ++v) {
    if (!sdl::mix.Playing(sound->firstChannel + v)) {
      voice = v;
      break;
    }
    if (sound->startedAt[v] < sound->startedAt[voice]) voice = v;
  }
  sound->startedAt[voice] = ++sdl::plays;
  sdl::mix.PlayChannelTimed(sound->firstChannel + voice, sound->chunk, 0, -1);
}

void ReleaseSounds() {
  sdl::WaitForAudio();
  if (sdl::audioOpen) sdl::mix.HaltChannel(-1);
  for (int handle = 0; handle < static_cast<int>(sdl::sounds.size()); ++handle) {
    if (sdl::Sound* sound = sdl::ReadySound(handle)) sdl::mix.FreeChunk(sound->chunk);
  }
  sdl::sounds.clear();
  sdl::channelsInUse = 0;
}

}  // namespace backend
