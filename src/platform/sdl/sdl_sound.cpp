// sdl_sound.cpp -- sounds on SDL2_mixer: each sound owns a few voices and a new play takes a free one
// (or the one that started first), always from the sound's beginning.
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {
namespace {

constexpr long long kMaxSoundFileBytes = 32LL * 1024 * 1024;

struct Sound {
  Mix_Chunk* chunk = nullptr;
  int firstChannel = 0;
  int voices = 0;
  std::vector<Uint64> startedAt;
};

bool audioOpen = false;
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

bool StartAudio() {
  if (SDL_getenv("SDL_AUDIODRIVER")) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* driver = SDL_GetAudioDriver(i);
    if (!WorthTrying(driver)) continue;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  }
  SDL_SetError("no sound server or sound card found");
  return false;
}

}  // namespace

void OpenAudio() {
  if (!StartAudio() || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "zorb: no audio device (%s); the game plays without sound\n", SDL_GetError());
    audioOpen = false;
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_AllocateChannels(0);
  audioOpen = true;
}

void CloseAudio() {
  backend::ReleaseSounds();
  if (audioOpen) {
    Mix_CloseAudio();
    Mix_Quit();
  }
  audioOpen = false;
}

}  // namespace sdl

namespace backend {

int LoadSound(const std::string& path, int voices, std::string& why) {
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
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    why = std::string("not a sound the game can play (") + Mix_GetError() + ")";
    return -1;
  }
  sdl::Sound sound;
  sound.chunk = chunk;
  sound.firstChannel = sdl::channelsInUse;
  sound.voices = voices;
  sound.startedAt.assign(voices, 0);
  sdl::channelsInUse += voices;
  Mix_AllocateChannels(sdl::channelsInUse);
  sdl::sounds.push_back(std::move(sound));
  return static_cast<int>(sdl::sounds.size()) - 1;
}

void PlaySound(int handle) {
  if (!sdl::audioOpen || handle < 0 || handle >= static_cast<int>(sdl::sounds.size())) return;
  sdl::Sound& sound = sdl::sounds[handle];
  int voice = 0;
  for (int v = 0; v < sound.voices; ++v) {
    if (!Mix_Playing(sound.firstChannel + v)) {
      voice = v;
      break;
    }
    if (sound.startedAt[v] < sound.startedAt[voice]) voice = v;
  }
  sound.startedAt[voice] = ++sdl::plays;
  Mix_PlayChannel(sound.firstChannel + voice, sound.chunk, 0);
}

void ReleaseSounds() {
  if (sdl::audioOpen) Mix_HaltChannel(-1);
  for (sdl::Sound& sound : sdl::sounds) Mix_FreeChunk(sound.chunk);
  sdl::sounds.clear();
  sdl::channelsInUse = 0;
}

}  // namespace backend
