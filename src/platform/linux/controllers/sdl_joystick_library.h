// sdl_joystick_library.h -- the part of SDL2 that reads controllers, loaded at run time: SDL2 brings some
// fifty libraries with it, which a player without a controller should not pay for at every start.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl_controllers {

struct JoystickLibrary {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_WasInit) WasInit = nullptr;
  decltype(&SDL_Quit) Quit = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_PumpEvents) PumpEvents = nullptr;
  decltype(&SDL_PeepEvents) PeepEvents = nullptr;
  decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&SDL_GameControllerAddMappingsFromRW) GameControllerAddMappingsFromRW = nullptr;
  decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID = nullptr;
  decltype(&SDL_IsGameController) IsGameController = nullptr;
  decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
  decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
  decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
  decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis = nullptr;
  decltype(&SDL_GameControllerGetButton) GameControllerGetButton = nullptr;
  decltype(&SDL_JoystickOpen) JoystickOpen = nullptr;
  decltype(&SDL_JoystickClose) JoystickClose = nullptr;
  decltype(&SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
  decltype(&SDL_JoystickGetAttached) JoystickGetAttached = nullptr;
  decltype(&SDL_JoystickNumAxes) JoystickNumAxes = nullptr;
  decltype(&SDL_JoystickGetAxis) JoystickGetAxis = nullptr;
  decltype(&SDL_JoystickNumButtons) JoystickNumButtons = nullptr;
  decltype(&SDL_JoystickGetButton) JoystickGetButton = nullptr;
};

// SDL2's functions; false, with why, when it or one of them cannot be found. SDL2 stays loaded for the
// rest of the run.
bool LoadJoystickLibrary(JoystickLibrary& sdl, std::string& why);

}  // namespace sdl_controllers
