// sdl_mixer_library.cpp -- finds SDL2_mixer's functions at run time.
#include "platform/sdl/sdl_mixer_library.h"

#include "platform/linux/run_time_library.h"

namespace sdl {

bool LoadMixerLibrary(MixerLibrary& mix, std::string& why) {
  void* library = run_time_library::OpenFirst({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so", "libSDL2_mixer.so"});
  if (!library) {
    why = "SDL2_mixer is not installed";
    return false;
  }
  using run_time_library::Find;
  const char* n = "SDL2_mixer";
  return Find(library, n, "Mix_Init", mix.Init, why) && Find(library, n, "Mix_Quit", mix.Quit, why) &&
         Find(library, n, "Mix_OpenAudio", mix.OpenAudio, why) &&
         Find(library, n, "Mix_CloseAudio", mix.CloseAudio, why) &&
         Find(library, n, "Mix_AllocateChannels", mix.AllocateChannels, why) &&
         Find(library, n, "Mix_LoadWAV_RW", mix.LoadWAV_RW, why) &&
         Find(library, n, "Mix_FreeChunk", mix.FreeChunk, why) &&
         Find(library, n, "Mix_PlayChannelTimed", mix.PlayChannelTimed, why) &&
         Find(library, n, "Mix_Playing", mix.Playing, why) && Find(library, n, "Mix_HaltChannel", mix.HaltChannel, why);
}

}  // namespace sdl
