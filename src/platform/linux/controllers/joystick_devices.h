// joystick_devices.h -- whether an input device is a joystick or a gamepad, from what the kernel says it
// can report: enough to know that loading SDL2 is worth it, without SDL2.
#pragma once

#include <linux/input.h>

#include <bitset>
#include <string>

namespace sdl_controllers {

// The event types, keys and absolute axes a device reports (its EVIOCGBIT bits).
struct DeviceCapabilities {
  std::bitset<EV_CNT> events;
  std::bitset<KEY_CNT> keys;
  std::bitset<ABS_CNT> axes;
};

bool IsJoystick(const DeviceCapabilities& device);

// True when one of the folder's event devices is a joystick or a gamepad that this process can open;
// devices it may not read (yet: udev sets their permissions a moment after they appear) are passed over.
bool JoystickDeviceIn(const std::string& folder);

}  // namespace sdl_controllers
