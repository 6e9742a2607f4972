// sdl_sound.cpp -- sounds on SDL2_mixer: each sound owns a few voices and a new play takes a free one
// (or the one that started first), always from the sound's beginning.
//
// Opening the audio device can take a sound server tens of milliseconds, so the window opens it on a
// thread of its own while the pictures load; whatever needs the device waits for that thread first.
#include <sys/stat.h>
#include <unistd.h>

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
  Mix_Chunk* chunk = nullptr;
  int firstChannel = 0;
  int voices = 0;
  std::vector<Uint64> startedAt;
};

MixerLibrary mix;
bool audioOpen = false;
std::future<void> opening;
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
    if (WorthTrying(driver)) drivers += (drivers.empty() ? "" : ",") + std::string(driver);
  }
  if (drivers.empty()) return false;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  return true;
}

void OpenDevice(bool driversChosen) {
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
  if (opening.valid()) opening.get();
}

}  // namespace

void StartAudio() {
  WaitForAudio();
  opening = std::async(std::launch::async, OpenDevice, ChooseDrivers());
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
  sdl::WaitForAudio();
  if (!sdl::audioOpen) return -1;  // already reported once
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
  Mix_Chunk* chunk = sdl::mix.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) {
    why = std::string("not a sound the game can play (") + SDL_GetError() + ")";
    return -1;
  }
  sdl::Sound sound;
  sound.chunk = chunk;
  sound.firstChannel = sdl::channelsInUse;
  sound.voices = voices;
  sound.startedAt.assign(voices, 0);
  sdl::channelsInUse += voices;
  sdl::mix.AllocateChannels(sdl::channelsInUse);
  sdl::sounds.push_back(std::move(sound));
  return static_cast<int>(sdl::sounds.size()) - 1;
}

void PlaySound(int handle) {
  sdl::WaitForAudio();
  if (!sdl::audioOpen || handle < 0 || handle >= static_cast<int>(sdl::sounds.size())) return;
  sdl::Sound& sound = sdl::sounds[handle];
  int voice = 0;
  for (int v = 0; v < sound.voices; ++v) {
    if (!sdl::mix.Playing(sound.firstChannel + v)) {
      voice = v;
      break;
    }
    if (sound.startedAt[v] < sound.startedAt[voice]) voice = v;
  }
  sound.startedAt[voice] = ++sdl::plays;
  sdl::mix.PlayChannelTimed(sound.firstChannel + voice, sound.chunk, 0, -1);
}

void ReleaseSounds() {
  sdl::WaitForAudio();
  if (sdl::audioOpen) sdl::mix.HaltChannel(-1);
  for (sdl::Sound& sound : sdl::sounds) sdl::mix.FreeChunk(sound.chunk);
  sdl::sounds.clear();
  sdl::channelsInUse = 0;
}

}  // namespace backend
