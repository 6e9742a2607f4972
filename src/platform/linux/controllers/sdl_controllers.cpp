// sdl_controllers.cpp -- controllers through SDL2, which is loaded only once a joystick device is there.
//
// A controller that SDL knows (its own database, SDL_GAMECONTROLLERCONFIG, or the player's
// gamecontrollerdb.txt) is read by its standard layout, any other joystick by its raw buttons and first
// stick. Until a joystick device appears the device folder is watched; once SDL2 runs, controllers come
// and go with its device events.
#include "platform/linux/controllers/sdl_controllers.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/linux/controllers/joystick_devices.h"
#include "platform/linux/controllers/sdl_controllers_internal.h"
#include "platform/linux/controllers/sdl_joystick_library.h"
#include "platform/messages.h"
#include "platform/system/xdg_folders.h"

namespace sdl_controllers {
namespace {

// With a window SDL would read the controllers every millisecond; a few are plenty for frames of 16.
constexpr int64_t kPollIntervalMicros = 4000;
// SDL's whole community database is under a megabyte.
constexpr size_t kMaxMappingBytes = 16u << 20;

// SDL2, once loaded, stays loaded for the rest of the run; so does the folder a test names.
JoystickLibrary sdl;
enum class Library { kNotLoaded, kLoaded, kMissing };
Library library = Library::kNotLoaded;
std::string whyMissing;
std::string deviceFolder = "/dev/input";

struct Pad {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;  // null for a joystick of unknown layout
  SDL_Joystick* joystick = nullptr;
  uint64_t attachOrder = 0;
};

// Everything the controllers hold while they are open, with one reset when they close.
struct State {
  int watchFd = -1;
  bool opened = false;
  bool sdlRunning = false;  // SDL's game controller subsystem is started
  std::vector<Pad> pads;
  uint64_t attachCount = 0;
};
State state;

// The standard layout's controls as SDL names them, in the order of backend::StandardButton.
constexpr SDL_GameControllerButton kStandardButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

bool Load(std::string& why) {
  if (library == Library::kNotLoaded) {
    library = LoadJoystickLibrary(sdl, whyMissing) ? Library::kLoaded : Library::kMissing;
  }
  why = whyMissing;
  return library == Library::kLoaded;
}

// Plugging in shows in the folder as a new device node (IN_CREATE) and then, once udev has let the
// player read it, as a change of its permissions (IN_ATTRIB).
void StartWatching() {
  state.watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state.watchFd >= 0 && inotify_add_watch(state.watchFd, deviceFolder.c_str(), IN_CREATE | IN_ATTRIB) < 0) {
    close(state.watchFd);
    state.watchFd = -1;
  }
}

void StopWatching() {
  if (state.watchFd >= 0) close(state.watchFd);
  state.watchFd = -1;
}

// Empties the watch; true when an event device came or changed since the last call.
bool EventDeviceChanged() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  ssize_t length = 0;
  while (state.watchFd >= 0 && (length = read(state.watchFd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && std::strncmp(event->name, "event", 5) == 0)) {
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return changed;
}

// The player's own controller layouts: $XDG_CONFIG_HOME/zorb/gamecontrollerdb.txt (or
// ~/.config/zorb/gamecontrollerdb.txt), in the format of SDL's community database. Read as the game reads
// every file, then handed to SDL from memory.
void LoadPlayerMappings() {
  const std::string configHome = xdg_folders::ConfigHome();
  if (configHome.empty()) return;
  const std::string path = configHome + "/zorb/gamecontrollerdb.txt";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return;  // the usual case: the player has none
  std::string text, why;
  if (!files::ReadWhole(path, kMaxMappingBytes, text, why, true)) {
    messages::Say("cannot read controller layouts from " + path + ": " + why);
    return;
  }
  SDL_RWops* memory = sdl.RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!memory || sdl.GameControllerAddMappingsFromRW(memory, 1) < 0) {
    messages::Say("cannot read controller layouts from " + path + ": " + sdl.GetError());
  }
}

void CannotRead(const std::string& why) { messages::Say("controllers cannot be read (" + why + ")"); }

// Loads SDL2 if need be and starts its controllers; on failure says why, once, and stops watching.
void StartSdl() {
  std::string why;
  if (!Load(why)) {
    CannotRead(why);
    StopWatching();
    return;
  }
  // SIGINT and SIGTERM are the window's: SDL would turn them into a quit event that no one reads.
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The controllers attached now arrive as device events, as later ones do, in the order SDL lists them.
  if (sdl.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    CannotRead(sdl.GetError());
    sdl.Quit();
    StopWatching();
    return;
  }
  state.sdlRunning = true;
  LoadPlayerMappings();
}

void AttachPad(int deviceIndex) {
  const SDL_JoystickID id = sdl.JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& pad : state.pads) {
    if (pad.id == id) return;
  }
  Pad pad;
  if (sdl.IsGameController(deviceIndex)) {
    pad.controller = sdl.GameControllerOpen(deviceIndex);
    pad.joystick = pad.controller ? sdl.GameControllerGetJoystick(pad.controller) : nullptr;
  }
  if (!pad.joystick) pad.joystick = sdl.JoystickOpen(deviceIndex);
  if (!pad.joystick) return;  // gone again already
  pad.id = sdl.JoystickInstanceID(pad.joystick);
  pad.attachOrder = ++state.attachCount;
  state.pads.push_back(pad);
}

void ClosePad(const Pad& pad) {
  if (pad.controller) {
    sdl.GameControllerClose(pad.controller);
  } else {
    sdl.JoystickClose(pad.joystick);
  }
}

void DetachPad(SDL_JoystickID id) {
  std::erase_if(state.pads, [id](const Pad& pad) {
    if (pad.id != id) return false;
    ClosePad(pad);
    return true;
  });
}

// Reads the devices and handles their comings and goings. No window belongs to this SDL: its queue holds
// only joystick and controller events.
void PumpSdl() {
  sdl.PumpEvents();
  SDL_Event events[32];
  int count = 0;
  while ((count = sdl.PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) {
      if (events[i].type == SDL_JOYDEVICEADDED) AttachPad(events[i].jdevice.which);
      if (events[i].type == SDL_JOYDEVICEREMOVED) DetachPad(events[i].jdevice.which);
    }
  }
}

backend::ControllerState ReadPad(const Pad& pad) {
  backend::ControllerState state;
  state.attachOrder = pad.attachOrder;
  state.readable = sdl.JoystickGetAttached(pad.joystick);
  if (!state.readable) return state;
  if (pad.controller) {
    state.standardLayout = true;
    state.axisX = sdl.GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.axisY = sdl.GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    state.leftTrigger = sdl.GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = sdl.GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    for (size_t b = 0; b < std::size(kStandardButtons); ++b) {
      if (sdl.GameControllerGetButton(pad.controller, kStandardButtons[b])) state.buttons |= 1u << b;
    }
    return state;
  }
  if (sdl.JoystickNumAxes(pad.joystick) >= 2) {
    state.axisX = sdl.JoystickGetAxis(pad.joystick, 0);
    state.axisY = sdl.JoystickGetAxis(pad.joystick, 1);
  }
  const int buttons = std::min(sdl.JoystickNumButtons(pad.joystick), 24);
  for (int b = 0; b < buttons; ++b) {
    if (sdl.JoystickGetButton(pad.joystick, b)) state.buttons |= 1u << b;
  }
  return state;
}

}  // namespace

void Open() {
  if (state.opened) return;
  state.opened = true;
  // Watching first: a device plugged in while the folder is looked through is not missed.
  StartWatching();
  if (library == Library::kLoaded || JoystickDeviceIn(deviceFolder)) StartSdl();
}

void Pump() {
  if (!state.opened) return;
  if (EventDeviceChanged() && !state.sdlRunning && JoystickDeviceIn(deviceFolder)) StartSdl();
  if (state.sdlRunning) PumpSdl();
}

int WatchDescriptor() { return state.watchFd; }

int64_t PollIntervalMicros() { return state.sdlRunning && !state.pads.empty() ? kPollIntervalMicros : 0; }

void Close() {
  for (const Pad& pad : state.pads) ClosePad(pad);
  if (state.sdlRunning) sdl.Quit();
  StopWatching();
  state = State{};
}

bool LoadSdlNow(std::string& why) { return Load(why); }

bool SdlLoaded() { return library == Library::kLoaded; }

void UseDeviceFolder(const std::string& folder) { deviceFolder = folder; }

}  // namespace sdl_controllers

namespace backend {

void ReadControllers(std::vector<ControllerState>& controllers) {
  for (const sdl_controllers::Pad& pad : sdl_controllers::state.pads)
    controllers.push_back(sdl_controllers::ReadPad(pad));
}

}  // namespace backend
