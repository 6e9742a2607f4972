// joystick_devices_test.cpp -- which input devices count as joysticks, and a machine without one: SDL2
// stays unloaded, the device folder is watched, and the watch is emptied by the pump. This program does
// not link SDL2, so a load would show.
#include "platform/linux/controllers/joystick_devices.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/controllers/sdl_controllers.h"
#include "platform/linux/controllers/sdl_controllers_internal.h"

namespace {

using sdl_controllers::DeviceCapabilities;

// Each evdev code is itself the position that gets set, so a case lists codes exactly as the
// kernel headers name them.
DeviceCapabilities Device(std::initializer_list<int> events, std::initializer_list<int> keys,
                          std::initializer_list<int> axes) {
  DeviceCapabilities device;
  for (int event : events) device.events.set(event);
  for (int key : keys) device.keys.set(key);
  for (int axis : axes) device.axes.set(axis);
  return device;
}

// One row of the table: what a device says it can do, and the verdict IsJoystick must give for it.
struct DeviceCase {
  const char* name;
  DeviceCapabilities device;
  bool joystick;
};
// Named in the test list by its name alone, not its bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class JoystickDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(JoystickDevices, AreToldFromOtherInputDevices) {
  EXPECT_EQ(sdl_controllers::IsJoystick(GetParam().device), GetParam().joystick);
}

// The rows are chosen so that no simple rule passes. Gamepad and FlightStick share no button code,
// and only the first has EV_FF, so neither one button family nor force feedback can be required.
// Touchpad, PenTablet and the virtual machine's pointer have buttons together with ABS_X and
// ABS_Y, yet are not joysticks. MotionSensorsOfAPad has six stick-like axes but no button, so axes
// alone do not count either.
INSTANTIATE_TEST_SUITE_P(
    Devices, JoystickDevices,
    ::testing::Values(
        DeviceCase{"Gamepad",
                   Device({EV_KEY, EV_ABS, EV_FF},
                          {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                           BTN_THUMBL, BTN_THUMBR},
                          {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y}),
                   true},
        DeviceCase{"FlightStick",
                   Device({EV_KEY, EV_ABS}, {BTN_TRIGGER, BTN_THUMB, BTN_THUMB2, BTN_TOP, BTN_BASE},
                          {ABS_X, ABS_Y, ABS_THROTTLE, ABS_RUDDER, ABS_HAT0X, ABS_HAT0Y}),
                   true},
        DeviceCase{"Keyboard", Device({EV_KEY, EV_MSC, EV_LED, EV_REP}, {KEY_ESC, KEY_A, KEY_Z, KEY_SPACE}, {}), false},
        DeviceCase{"Mouse", Device({EV_KEY, EV_REL}, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA}, {}),
                   false},
        DeviceCase{"Touchpad",
                   Device({EV_KEY, EV_ABS}, {BTN_LEFT, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOUCH},
                          {ABS_X, ABS_Y, ABS_MT_SLOT, ABS_MT_POSITION_X, ABS_MT_POSITION_Y}),
                   false},
        DeviceCase{"PenTablet",
                   Device({EV_KEY, EV_ABS}, {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS, BTN_STYLUS2},
                          {ABS_X, ABS_Y, ABS_PRESSURE}),
                   false},
        DeviceCase{"PointerOfAVirtualMachine", Device({EV_KEY, EV_ABS}, {BTN_LEFT, BTN_RIGHT}, {ABS_X, ABS_Y}), false},
        DeviceCase{"MotionSensorsOfAPad", Device({EV_ABS}, {}, {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ}), false}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// A timeout of 0 makes poll answer at once. Nothing is read from the descriptor, so asking does
// not empty the watch; only the pump does.
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

// Returns as soon as something arrives; millis is only the upper limit, spent in full when nothing
// comes.
bool ReadableWithin(int fd, int millis) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, millis) == 1;
}

// RTLD_NOLOAD yields a handle only if the library is already in the process, so the check cannot
// itself cause the load it looks for.
bool SdlMapped() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

class NoJoystick : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("zorb_joystick_devices_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "by-id");
    // A plain text file under a device's name: it is found in the folder but cannot answer as an
    // input device.
    std::ofstream(folder_ / "event0") << "not a device";
    sdl_controllers::UseDeviceFolder(folder_);
  }
  void TearDown() override {
    // Closed before the folder goes, so that the removal is not seen by a live watch. The first
    // test has already closed by then, so a second Close must do no harm.
    sdl_controllers::Close();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(NoJoystick, LeavesSdlUnloadedAndWakesTheWindowOnlyWhenADeviceComesOrChanges) {
  ::testing::internal::CaptureStderr();
  sdl_controllers::Open();
  EXPECT_FALSE(sdl_controllers::SdlLoaded());
  EXPECT_FALSE(SdlMapped());
  EXPECT_EQ(sdl_controllers::PollIntervalMicros(), 0);
  const int fd = sdl_controllers::WatchDescriptor();
  ASSERT_GE(fd, 0);
  // The entries made in SetUp were there before Open and must not count as news.
  EXPECT_FALSE(Readable(fd));

  // The temporary stream closes at the end of this statement, so creation, write and close are all
  // over before the pump, and one Pump must clear whatever they caused.
  std::ofstream(folder_ / "event3") << "a new node";
  EXPECT_TRUE(ReadableWithin(fd, 2000)) << "a new node wakes the wait";
  sdl_controllers::Pump();
  EXPECT_FALSE(Readable(fd)) << "the pump empties the watch, or the window's wait would spin";
  // The mode is replaced, not added to. The content stays the same, so this wake-up comes from the
  // change of permissions alone.
  std::filesystem::permissions(folder_ / "event3", std::filesystem::perms::owner_read);
  EXPECT_TRUE(ReadableWithin(fd, 2000)) << "new permissions (udev letting the player in) wake it too";
  sdl_controllers::Pump();
  EXPECT_FALSE(Readable(fd));

  EXPECT_FALSE(sdl_controllers::SdlLoaded()) << "no joystick among them";
  EXPECT_FALSE(SdlMapped());
  std::vector<backend::ControllerState> attached;
  backend::ReadControllers(attached);
  EXPECT_TRUE(attached.empty());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing to say without a joystick";

  sdl_controllers::Close();
  EXPECT_EQ(sdl_controllers::WatchDescriptor(), -1);
}

TEST_F(NoJoystick, NoDeviceFolderAtAllIsNoFault) {
  // Replaces the folder chosen in SetUp, and has to come before Open, which is when the folder is
  // put to use.
  sdl_controllers::UseDeviceFolder(folder_ / "missing");
  sdl_controllers::Open();
  EXPECT_EQ(sdl_controllers::WatchDescriptor(), -1);
  // With no watch to empty, the pump must simply return.
  sdl_controllers::Pump();
  EXPECT_FALSE(sdl_controllers::SdlLoaded());
}

}  // namespace
