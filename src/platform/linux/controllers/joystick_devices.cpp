// joystick_devices.cpp -- joysticks and gamepads among the event devices, by their capability bits.
#include "platform/linux/controllers/joystick_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>

namespace sdl_controllers {
namespace {

constexpr size_t kBitsPerLong = sizeof(unsigned long) * CHAR_BIT;

// One of the device's EVIOCGBIT bit sets; false when the device does not answer.
template <size_t Count>
bool ReadBits(int fd, int type, std::bitset<Count>& bits) {
  std::array<unsigned long, (Count + kBitsPerLong - 1) / kBitsPerLong> words{};
  if (ioctl(fd, EVIOCGBIT(type, sizeof words), words.data()) < 0) return false;
  for (size_t bit = 0; bit < Count; ++bit) bits[bit] = (words[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1;
  return true;
}

bool AnyKeyIn(const DeviceCapabilities& device, int first, int last) {
  for (int key = first; key <= last; ++key) {
    if (device.keys[key]) return true;
  }
  return false;
}

bool ReadCapabilities(const std::string& path, DeviceCapabilities& device) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read =
      ReadBits(fd, 0, device.events) && ReadBits(fd, EV_KEY, device.keys) && ReadBits(fd, EV_ABS, device.axes);
  close(fd);
  return read;
}

}  // namespace

bool IsJoystick(const DeviceCapabilities& device) {
  if (!device.events[EV_KEY]) return false;
  // The gamepad buttons (BTN_SOUTH, the shoulders, Start and Select, the stick clicks) belong to nothing else.
  if (AnyKeyIn(device, BTN_GAMEPAD, BTN_THUMBR)) return true;
  // A joystick's trigger and numbered buttons, on a stick that reports where it stands.
  return AnyKeyIn(device, BTN_JOYSTICK, BTN_DEAD) && device.events[EV_ABS] && device.axes[ABS_X] && device.axes[ABS_Y];
}

bool JoystickDeviceIn(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
    DeviceCapabilities device;
    if (ReadCapabilities(folder + "/" + entry->d_name, device) && IsJoystick(device)) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace sdl_controllers
