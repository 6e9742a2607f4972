// sdl_mixer_library.cpp -- finds SDL2_mixer's functions at run time.
#include "platform/sdl/sdl_mixer_library.h"

#include <SDL_loadso.h>

namespace sdl {
namespace {

constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so", "libSDL2_mixer.so"};

template <typename Function>
bool Find(void* library, const char* name, Function& into, std::string& why) {
  into = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (!into) why = std::string("SDL2_mixer has no ") + name;
  return into != nullptr;
}

}  // namespace

bool LoadMixerLibrary(MixerLibrary& mix, std::string& why) {
  void* library = nullptr;
  for (const char* name : kLibraryNames) {
    if ((library = SDL_LoadObject(name))) break;
  }
  if (!library) {
    why = "SDL2_mixer is not installed";
    return false;
  }
  // The library stays loaded for the rest of the run.
  return Find(library, "Mix_Init", mix.Init, why) && Find(library, "Mix_Quit", mix.Quit, why) &&
         Find(library, "Mix_OpenAudio", mix.OpenAudio, why) && Find(library, "Mix_CloseAudio", mix.CloseAudio, why) &&
         Find(library, "Mix_AllocateChannels", mix.AllocateChannels, why) &&
         Find(library, "Mix_LoadWAV_RW", mix.LoadWAV_RW, why) && Find(library, "Mix_FreeChunk", mix.FreeChunk, why) &&
         Find(library, "Mix_PlayChannelTimed", mix.PlayChannelTimed, why) &&
         Find(library, "Mix_Playing", mix.Playing, why) && Find(library, "Mix_HaltChannel", mix.HaltChannel, why);
}

}  // namespace sdl
