// sdl_mixer_library.h -- SDL2_mixer, loaded when the audio device is opened rather than when the game
// starts: with its codecs it is half the libraries the game would otherwise map before its first frame.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

struct MixerLibrary {
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
};

// The library's functions; false, with why, when it or one of them cannot be found.
bool LoadMixerLibrary(MixerLibrary& mix, std::string& why);

}  // namespace sdl
