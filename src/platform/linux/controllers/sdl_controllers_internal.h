// sdl_controllers_internal.h -- what the controller module's tests reach besides its interface.
#pragma once

#include <string>

namespace sdl_controllers {

// Loads SDL2 at once, joystick device or not, so that Open starts it (the tests plug in SDL's virtual
// joysticks). False, with why, when it cannot be loaded.
bool LoadSdlNow(std::string& why);
// True once SDL2 is loaded.
bool SdlLoaded();
// The folder of event devices that Open looks through and watches: /dev/input unless a test says otherwise.
void UseDeviceFolder(const std::string& folder);

}  // namespace sdl_controllers
