// sdl_internal.h -- what the files of the SDL backend share among themselves.
#pragma once

#include <SDL.h>

namespace sdl {

// Input devices: opened with the window, fed by its events. The controllers come once the first frame is
// shown: looking for them (and reading SDL's layout database) would keep the player waiting for the window.
void OpenInput();
void OpenControllers();
void CloseInput();
void HandleInputEvent(const SDL_Event& event);

// The audio device; a machine without one plays silently. StartAudio opens it in the background once
// LetAudioOpen is called (when the first frame is shown), OpenAudio before it returns.
void StartAudio();
void LetAudioOpen();
void OpenAudio();
void CloseAudio();

}  // namespace sdl
