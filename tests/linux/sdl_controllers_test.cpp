// sdl_controllers_test.cpp -- the Linux backend's controllers, on SDL's virtual joysticks: the standard
// layout, an unknown joystick's numbering, the player's own layout file, plugging in and out, and which of
// two is controller 1. The module is made to load SDL2 at once; the test moves the controls through the
// same loaded SDL2, and reads the input word's bits as the kit makes them from controller 1.
#include "platform/linux/controllers/sdl_controllers.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/kit.h"
#include "platform/linux/controllers/sdl_controllers_internal.h"

namespace {

// One virtual device: opened here too, so that the test can move its controls.
struct VirtualPad {
  SDL_JoystickID id = -1;
  SDL_Joystick* joystick = nullptr;
};

class SdlControllers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(sdl_controllers::LoadSdlNow(why)) << why;
  }
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zorb_sdl_controllers_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "config" / "zorb");
    std::filesystem::create_directories(folder_ / "devices");
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    sdl_controllers::UseDeviceFolder(folder_ / "devices");
  }
  void TearDown() override {
    for (VirtualPad& pad : pads_) Unplug(pad);
    sdl_controllers::Close();
    std::filesystem::remove_all(folder_);
  }

  void Open() {
    sdl_controllers::Open();
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "SDL's controllers started";
  }

  // A pad of the standard layout: SDL knows virtual devices of the game-controller type by their layout.
  VirtualPad& PlugStandard() {
    return Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
  }
  // A joystick SDL has no layout for: its buttons and first stick count by number.
  VirtualPad& PlugUnknown() { return Plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12); }

  VirtualPad& Plug(SDL_JoystickType type, int axes, int buttons) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = type == SDL_JOYSTICK_TYPE_UNKNOWN ? "zorb test stick" : "zorb test pad";
    if (type == SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
      // Button n and axis n are the standard control of that number (SDL_CONTROLLER_BUTTON_*, _AXIS_*).
      desc.button_mask = (1u << buttons) - 1;
      desc.axis_mask = (1u << axes) - 1;
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    VirtualPad pad;
    pad.joystick = SDL_JoystickOpen(index);
    pad.id = SDL_JoystickInstanceID(pad.joystick);
    pads_.push_back(pad);
    return pads_.back();
  }

  void Unplug(VirtualPad& pad) {
    if (!pad.joystick) return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
  }

  // Controller 1 as the window's pump leaves it: its bits of the input word, and whether it is held.
  int Word() {
    sdl_controllers::Pump();
    std::vector<backend::ControllerState> attached;
    backend::ReadControllers(attached);
    const backend::ControllerState* one = kit::ControllerOne(attached);
    held_ = one && kit::ControllerHeld(*one);
    return one ? kit::ControllerBits(*one) : 0;
  }

  std::filesystem::path folder_;
  std::deque<VirtualPad> pads_;  // stays where it is as more are plugged in
  bool held_ = false;
};

struct ControlCase {
  const char* name;
  std::vector<int> buttons;               // SDL_CONTROLLER_BUTTON_* held
  std::vector<std::pair<int, int>> axes;  // SDL_CONTROLLER_AXIS_* and value
  int word;
};
// Named in the test list by its name alone, not its bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class StandardLayout : public SdlControllers, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(StandardLayout, SetsTheBitsOfTheLayoutTable) {
  Open();
  VirtualPad& pad = PlugStandard();
  // Plugged in with nothing held: SDL takes a trigger pressed at that moment for its resting place.
  EXPECT_EQ(Word(), 0);
  EXPECT_FALSE(held_);
  for (int button : GetParam().buttons) SDL_JoystickSetVirtualButton(pad.joystick, button, 1);
  for (auto [axis, value] : GetParam().axes) SDL_JoystickSetVirtualAxis(pad.joystick, axis, static_cast<Sint16>(value));
  EXPECT_EQ(Word(), GetParam().word);
  EXPECT_TRUE(held_);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, StandardLayout,
    ::testing::Values(ControlCase{"StartChoosesLevelOne", {SDL_CONTROLLER_BUTTON_START}, {}, PAD_INPUT_1},
                      ControlCase{"ADecides", {SDL_CONTROLLER_BUTTON_A}, {}, PAD_INPUT_10},
                      ControlCase{"BDashes", {SDL_CONTROLLER_BUTTON_B}, {}, PAD_INPUT_6},
                      ControlCase{"XReturnsToTheStart", {SDL_CONTROLLER_BUTTON_X}, {}, PAD_INPUT_8},
                      ControlCase{"YIsTheOtherLook", {SDL_CONTROLLER_BUTTON_Y}, {}, PAD_INPUT_4},
                      ControlCase{"BackQuits", {SDL_CONTROLLER_BUTTON_BACK}, {}, PAD_INPUT_9},
                      ControlCase{"Shoulders",
                                  {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
                                  {},
                                  PAD_INPUT_2 | PAD_INPUT_3},
                      ControlCase{"Triggers",
                                  {},
                                  {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}},
                                  PAD_INPUT_7 | PAD_INPUT_5},
                      ControlCase{"DpadDownLeft",
                                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                  {},
                                  PAD_INPUT_DOWN | PAD_INPUT_LEFT},
                      ControlCase{"LeftStickUpRight",
                                  {},
                                  {{SDL_CONTROLLER_AXIS_LEFTX, 20000}, {SDL_CONTROLLER_AXIS_LEFTY, -20000}},
                                  PAD_INPUT_RIGHT | PAD_INPUT_UP},
                      ControlCase{"GuideSetsNoBit", {SDL_CONTROLLER_BUTTON_GUIDE}, {}, 0}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(SdlControllers, AnUnknownJoystickKeepsItsButtonNumbersAndFirstStick) {
  Open();
  VirtualPad& stick = PlugUnknown();
  SDL_JoystickSetVirtualButton(stick.joystick, 0, 1);
  SDL_JoystickSetVirtualButton(stick.joystick, 11, 1);
  SDL_JoystickSetVirtualAxis(stick.joystick, 0, -32768);
  SDL_JoystickSetVirtualAxis(stick.joystick, 1, 5000);  // within the dead zone
  EXPECT_EQ(Word(), PAD_INPUT_1 | (0x10 << 11) | PAD_INPUT_LEFT);
}

TEST_F(SdlControllers, ThePlayersLayoutFileMakesAnUnknownJoystickKnown) {
  // Its identity, to write the layout for it, from a first plugging without the file.
  Open();
  char guid[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(PlugUnknown().joystick), guid, sizeof guid);
  std::string layoutGuid = guid;
  layoutGuid.replace(4, 4, "0000");  // a layout's identity leaves out the checksum of the name
  TearDown();
  pads_.clear();
  SetUp();
  std::ofstream(folder_ / "config" / "zorb" / "gamecontrollerdb.txt")
      << "# a layout of the player's own\n"
      << layoutGuid << ",zorb test stick,a:b3,start:b0,leftx:a0,lefty:a1,platform:Linux,\n";
  Open();
  VirtualPad& stick = PlugUnknown();
  SDL_JoystickSetVirtualButton(stick.joystick, 3, 1);
  EXPECT_EQ(Word(), PAD_INPUT_10) << "button 4 is the layout's A";
}

TEST_F(SdlControllers, PluggedInAfterStartUnpluggedAndPluggedInAgain) {
  Open();
  EXPECT_EQ(Word(), 0);
  EXPECT_EQ(sdl_controllers::PollIntervalMicros(), 0) << "nothing to read: the window need not wake";
  VirtualPad& first = PlugStandard();
  SDL_JoystickSetVirtualButton(first.joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Word(), PAD_INPUT_10);
  EXPECT_GT(sdl_controllers::PollIntervalMicros(), 0);
  EXPECT_LE(sdl_controllers::PollIntervalMicros(), 8000) << "read at least every half frame";
  Unplug(first);  // with A held: nothing stays held
  EXPECT_EQ(Word(), 0);
  EXPECT_FALSE(held_);
  EXPECT_EQ(sdl_controllers::PollIntervalMicros(), 0);
  VirtualPad& again = PlugStandard();
  SDL_JoystickSetVirtualButton(again.joystick, SDL_CONTROLLER_BUTTON_B, 1);
  EXPECT_EQ(Word(), PAD_INPUT_6);
}

TEST_F(SdlControllers, TheFirstAttachedIsControllerOne) {
  Open();
  VirtualPad& stick = PlugUnknown();
  SDL_JoystickSetVirtualButton(stick.joystick, 1, 1);
  VirtualPad& pad = PlugStandard();
  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Word(), PAD_INPUT_2);
  Unplug(stick);
  EXPECT_EQ(Word(), PAD_INPUT_10) << "the one left becomes controller 1";
  VirtualPad& back = PlugUnknown();
  SDL_JoystickSetVirtualButton(back.joystick, 1, 1);
  EXPECT_EQ(Word(), PAD_INPUT_10) << "plugged in again, the stick comes second";
}

TEST_F(SdlControllers, LeaveSigintAndSigtermToTheWindow) {
  Open();
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << strsignal(signal) << " would only reach SDL's queue, which no one reads";
  }
}

}  // namespace
