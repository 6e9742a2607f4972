// linux_backend.cpp -- the Linux backend's life: the steps of backend.h, each taken by the parts it is
// named for. The window is window/ (Xlib and MIT-SHM), the sound sound/ (ALSA), the controllers
// controllers/ (SDL2); the texts come from the glyph atlas built into the program (atlas/).
#include "platform/backend.h"
#include "platform/common/closing_signals.h"
#include "platform/linux/controllers/sdl_controllers.h"
#include "platform/linux/prompt_wakeups.h"
#include "platform/linux/sound/alsa_sound.h"
#include "platform/linux/window/x11_state.h"

namespace backend {

bool Open(const WindowSettings& settings, std::string& why) {
  if (!x11::OpenWindow(settings, why)) return false;
  closing_signals::Start();
  return true;
}

void StartUp() {
  // Before the game starts its other threads (the sound's), so that they have it too. A refusal changes
  // nothing.
  prompt_wakeups::Ask();
}

void FirstFrameShown() {
  sdl_controllers::Open();
  alsa_sound::Start();
}

void FrameShown(bool) {}

bool Close() {
  alsa_sound::Close();
  sdl_controllers::Close();
  closing_signals::Stop();
  // A lost connection is told to the kit, and through it to the program's entry, which ends with status 1
  // once everything has been closed and written: the player's shell learns that it did not end by choice.
  return !x11::CloseWindow();
}

}  // namespace backend
