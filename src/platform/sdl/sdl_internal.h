// sdl_internal.h -- what the files of the SDL backend share among themselves.
#pragma once

#include <SDL.h>

namespace sdl {

// Input devices: opened with the window, fed by its events.
void OpenInput();
void CloseInput();
void HandleInputEvent(const SDL_Event& event);

// The audio device; a machine without one plays silently. StartAudio opens it in the background,
// OpenAudio before it returns.
void StartAudio();
void OpenAudio();
void CloseAudio();

}  // namespace sdl
