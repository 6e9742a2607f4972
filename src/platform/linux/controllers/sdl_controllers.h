// sdl_controllers.h -- game controllers for the Linux backend, read through SDL2's joystick and game
// controller layers. SDL2 (a large library with many of its own) is loaded at run time, and only once a
// joystick device is there: a player without a controller never pays for it.
//
// backend::ReadControllers is this module's.
#pragma once

#include <cstdint>

namespace sdl_controllers {

// Looks for controllers: loads SDL2 if a joystick device is attached, and otherwise watches for one.
// Called once the first frame is shown, so that the window is not kept waiting for it. When SDL2 cannot be
// loaded there are no controllers, and one line on stderr says why (only if a joystick is there).
void Open();
// Handles plugging in and out and reads the controllers' controls; called with every pump of the window,
// and whenever WatchDescriptor is readable (it empties it).
void Pump();
// A descriptor that becomes readable when a device may have been plugged in (-1 when there is none): the
// window's wait for events includes it.
int WatchDescriptor();
// How often the window's wait must wake to read the controllers while one is attached (0: never).
int64_t PollIntervalMicros();
// Closes every controller (SDL2 stays loaded). Open may be called again afterwards.
void Close();

}  // namespace sdl_controllers
