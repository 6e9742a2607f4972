// sdl_joystick_library.cpp -- finds SDL2's joystick and game controller functions at run time.
#include "platform/linux/controllers/sdl_joystick_library.h"

#include "platform/system/run_time_library.h"

namespace sdl_controllers {

using run_time_library::Find;

bool LoadJoystickLibrary(JoystickLibrary& sdl, std::string& why) {
  // The soname a program linked with SDL2 has loaded already: both then share one SDL.
  void* library = run_time_library::Open({"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"}, "SDL2", why);
  if (!library) return false;
  const char* n = "SDL2";
  return Find(library, n, "SDL_SetHint", sdl.SetHint, why) &&
         Find(library, n, "SDL_InitSubSystem", sdl.InitSubSystem, why) &&
         Find(library, n, "SDL_WasInit", sdl.WasInit, why) && Find(library, n, "SDL_Quit", sdl.Quit, why) &&
         Find(library, n, "SDL_GetError", sdl.GetError, why) &&
         Find(library, n, "SDL_PumpEvents", sdl.PumpEvents, why) &&
         Find(library, n, "SDL_PeepEvents", sdl.PeepEvents, why) &&
         Find(library, n, "SDL_RWFromConstMem", sdl.RWFromConstMem, why) &&
         Find(library, n, "SDL_GameControllerAddMappingsFromRW", sdl.GameControllerAddMappingsFromRW, why) &&
         Find(library, n, "SDL_JoystickGetDeviceInstanceID", sdl.JoystickGetDeviceInstanceID, why) &&
         Find(library, n, "SDL_IsGameController", sdl.IsGameController, why) &&
         Find(library, n, "SDL_GameControllerOpen", sdl.GameControllerOpen, why) &&
         Find(library, n, "SDL_GameControllerGetJoystick", sdl.GameControllerGetJoystick, why) &&
         Find(library, n, "SDL_GameControllerClose", sdl.GameControllerClose, why) &&
         Find(library, n, "SDL_GameControllerGetAxis", sdl.GameControllerGetAxis, why) &&
         Find(library, n, "SDL_GameControllerGetButton", sdl.GameControllerGetButton, why) &&
         Find(library, n, "SDL_JoystickOpen", sdl.JoystickOpen, why) &&
         Find(library, n, "SDL_JoystickClose", sdl.JoystickClose, why) &&
         Find(library, n, "SDL_JoystickInstanceID", sdl.JoystickInstanceID, why) &&
         Find(library, n, "SDL_JoystickGetAttached", sdl.JoystickGetAttached, why) &&
         Find(library, n, "SDL_JoystickNumAxes", sdl.JoystickNumAxes, why) &&
         Find(library, n, "SDL_JoystickGetAxis", sdl.JoystickGetAxis, why) &&
         Find(library, n, "SDL_JoystickNumButtons", sdl.JoystickNumButtons, why) &&
         Find(library, n, "SDL_JoystickGetButton", sdl.JoystickGetButton, why);
}

}  // namespace sdl_controllers
