// sdl_input.cpp -- the keyboard, mouse and controllers on SDL2, reported as kit key codes and states.
//
// Letters and digits follow the keyboard layout (the key that types Z is Z wherever it sits); the
// other keys, the arrows and the keypad among them, are taken by position, so keypad 2, 4, 6 and 8
// count with Num Lock on or off.
//
// A controller that SDL knows (its own database, SDL_GAMECONTROLLERCONFIG, or the player's
// gamecontrollerdb.txt) is read by its standard layout, any other joystick by its raw buttons and first
// stick. Controllers come and go with SDL's device events.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/letter_keys.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  int key;
};

constexpr ScancodeKey kPositionalKeys[] = {
    {SDL_SCANCODE_ESCAPE, KEY_INPUT_ESCAPE},
    {SDL_SCANCODE_MINUS, KEY_INPUT_MINUS},
    {SDL_SCANCODE_BACKSPACE, KEY_INPUT_BACK},
    {SDL_SCANCODE_TAB, KEY_INPUT_TAB},
    {SDL_SCANCODE_LEFTBRACKET, KEY_INPUT_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_INPUT_RBRACKET},
    {SDL_SCANCODE_RETURN, KEY_INPUT_RETURN},
    {SDL_SCANCODE_LCTRL, KEY_INPUT_LCONTROL},
    {SDL_SCANCODE_SEMICOLON, KEY_INPUT_SEMICOLON},
    {SDL_SCANCODE_LSHIFT, KEY_INPUT_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, KEY_INPUT_BACKSLASH},
    {SDL_SCANCODE_COMMA, KEY_INPUT_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_INPUT_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_INPUT_SLASH},
    {SDL_SCANCODE_RSHIFT, KEY_INPUT_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_INPUT_MULTIPLY},
    {SDL_SCANCODE_LALT, KEY_INPUT_LALT},
    {SDL_SCANCODE_SPACE, KEY_INPUT_SPACE},
    {SDL_SCANCODE_CAPSLOCK, KEY_INPUT_CAPSLOCK},
    {SDL_SCANCODE_F1, KEY_INPUT_F1},
    {SDL_SCANCODE_F2, KEY_INPUT_F2},
    {SDL_SCANCODE_F3, KEY_INPUT_F3},
    {SDL_SCANCODE_F4, KEY_INPUT_F4},
    {SDL_SCANCODE_F5, KEY_INPUT_F5},
    {SDL_SCANCODE_F6, KEY_INPUT_F6},
    {SDL_SCANCODE_F7, KEY_INPUT_F7},
    {SDL_SCANCODE_F8, KEY_INPUT_F8},
    {SDL_SCANCODE_F9, KEY_INPUT_F9},
    {SDL_SCANCODE_F10, KEY_INPUT_F10},
    {SDL_SCANCODE_F11, KEY_INPUT_F11},
    {SDL_SCANCODE_F12, KEY_INPUT_F12},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_INPUT_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, KEY_INPUT_SCROLL},
    {SDL_SCANCODE_KP_7, KEY_INPUT_NUMPAD7},
    {SDL_SCANCODE_KP_8, KEY_INPUT_NUMPAD8},
    {SDL_SCANCODE_KP_9, KEY_INPUT_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, KEY_INPUT_SUBTRACT},
    {SDL_SCANCODE_KP_4, KEY_INPUT_NUMPAD4},
    {SDL_SCANCODE_KP_5, KEY_INPUT_NUMPAD5},
    {SDL_SCANCODE_KP_6, KEY_INPUT_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, KEY_INPUT_ADD},
    {SDL_SCANCODE_KP_1, KEY_INPUT_NUMPAD1},
    {SDL_SCANCODE_KP_2, KEY_INPUT_NUMPAD2},
    {SDL_SCANCODE_KP_3, KEY_INPUT_NUMPAD3},
    {SDL_SCANCODE_KP_0, KEY_INPUT_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, KEY_INPUT_DECIMAL},
    {SDL_SCANCODE_LANG3, KEY_INPUT_KANA},
    {SDL_SCANCODE_INTERNATIONAL2, KEY_INPUT_KANA},
    {SDL_SCANCODE_INTERNATIONAL4, KEY_INPUT_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, KEY_INPUT_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, KEY_INPUT_YEN},
    {SDL_SCANCODE_GRAVE, KEY_INPUT_KANJI},  // the hankaku/zenkaku key of a Japanese keyboard
    {SDL_SCANCODE_LANG5, KEY_INPUT_KANJI},
    {SDL_SCANCODE_KP_ENTER, KEY_INPUT_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, KEY_INPUT_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, KEY_INPUT_DIVIDE},
    {SDL_SCANCODE_RALT, KEY_INPUT_RALT},
    {SDL_SCANCODE_PAUSE, KEY_INPUT_PAUSE},
    {SDL_SCANCODE_HOME, KEY_INPUT_HOME},
    {SDL_SCANCODE_UP, KEY_INPUT_UP},
    {SDL_SCANCODE_PAGEUP, KEY_INPUT_PGUP},
    {SDL_SCANCODE_LEFT, KEY_INPUT_LEFT},
    {SDL_SCANCODE_RIGHT, KEY_INPUT_RIGHT},
    {SDL_SCANCODE_END, KEY_INPUT_END},
    {SDL_SCANCODE_DOWN, KEY_INPUT_DOWN},
    {SDL_SCANCODE_PAGEDOWN, KEY_INPUT_PGDN},
    {SDL_SCANCODE_INSERT, KEY_INPUT_INSERT},
    {SDL_SCANCODE_DELETE, KEY_INPUT_DELETE},
    {SDL_SCANCODE_LGUI, KEY_INPUT_LWIN},
    {SDL_SCANCODE_RGUI, KEY_INPUT_RWIN},
    {SDL_SCANCODE_APPLICATION, KEY_INPUT_APPS},
};

std::array<int, SDL_NUM_SCANCODES> keyForScancode{};
std::vector<backend::KeyEvent> keyEvents;

struct Pad {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;  // null for a joystick of unknown layout
  SDL_Joystick* joystick = nullptr;
  uint64_t attachOrder = 0;
};
std::vector<Pad> pads;
uint64_t attachCount = 0;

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

// The player's own controller layouts: $XDG_CONFIG_HOME/zorb/gamecontrollerdb.txt, or
// ~/.config/zorb/gamecontrollerdb.txt, in the format of SDL's community database.
void LoadPlayerMappings() {
  const char* configHome = SDL_getenv("XDG_CONFIG_HOME");
  const char* home = SDL_getenv("HOME");
  std::string folder;
  if (configHome && configHome[0] == '/') {
    folder = configHome;
  } else if (home && home[0] == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return;
  }
  const std::string path = folder + "/zorb/gamecontrollerdb.txt";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return;
  if (SDL_GameControllerAddMappingsFromFile(path.c_str()) < 0) {
    std::fprintf(stderr, "zorb: cannot read controller layouts from %s: %s\n", path.c_str(), SDL_GetError());
  }
}

void AttachPad(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& pad : pads) {
    if (pad.id == id) return;
  }
  Pad pad;
  if (SDL_IsGameController(deviceIndex)) {
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    pad.joystick = pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
  }
  if (!pad.joystick) pad.joystick = SDL_JoystickOpen(deviceIndex);
  if (!pad.joystick) return;  // gone again already
  pad.id = SDL_JoystickInstanceID(pad.joystick);
  pad.attachOrder = ++attachCount;
  pads.push_back(pad);
}

void ClosePad(const Pad& pad) {
  if (pad.controller) {
    SDL_GameControllerClose(pad.controller);
  } else {
    SDL_JoystickClose(pad.joystick);
  }
}

void DetachPad(SDL_JoystickID id) {
  std::erase_if(pads, [id](const Pad& pad) {
    if (pad.id != id) return false;
    ClosePad(pad);
    return true;
  });
}

backend::ControllerState ReadPad(const Pad& pad) {
  backend::ControllerState state;
  state.attachOrder = pad.attachOrder;
  state.readable = SDL_JoystickGetAttached(pad.joystick);
  if (!state.readable) return state;
  if (pad.controller) {
    state.standardLayout = true;
    state.axisX = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.axisY = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    state.leftTrigger = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    for (size_t b = 0; b < std::size(kStandardButtons); ++b) {
      if (SDL_GameControllerGetButton(pad.controller, kStandardButtons[b])) state.buttons |= 1u << b;
    }
    return state;
  }
  if (SDL_JoystickNumAxes(pad.joystick) >= 2) {
    state.axisX = SDL_JoystickGetAxis(pad.joystick, 0);
    state.axisY = SDL_JoystickGetAxis(pad.joystick, 1);
  }
  const int buttons = SDL_JoystickNumButtons(pad.joystick) < 24 ? SDL_JoystickNumButtons(pad.joystick) : 24;
  for (int b = 0; b < buttons; ++b) {
    if (SDL_JoystickGetButton(pad.joystick, b)) state.buttons |= 1u << b;
  }
  return state;
}

// What each physical key means now: the layout decides for letters and digits.
void BuildKeyTable() {
  keyForScancode.fill(0);
  for (const ScancodeKey& entry : kPositionalKeys) keyForScancode[entry.scancode] = entry.key;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    if (code >= SDLK_a && code <= SDLK_z) keyForScancode[sc] = backend::kLetterKeys[code - SDLK_a];
    if (code >= SDLK_0 && code <= SDLK_9) keyForScancode[sc] = backend::kDigitKeys[code - SDLK_0];
  }
}

}  // namespace

void OpenInput() {
  BuildKeyTable();
  keyEvents.clear();
}

void OpenControllers() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  // The controllers attached now arrive as device events, as later ones do, in the order SDL lists them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) LoadPlayerMappings();
}

void CloseInput() {
  for (const Pad& pad : pads) ClosePad(pad);
  pads.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYMAPCHANGED:
      BuildKeyTable();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat && event.key.keysym.scancode < SDL_NUM_SCANCODES) {
        if (const int key = keyForScancode[event.key.keysym.scancode]) {
          keyEvents.push_back({key, event.type == SDL_KEYDOWN});
        }
      }
      break;
    case SDL_JOYDEVICEADDED:
      AttachPad(event.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      DetachPad(event.jdevice.which);
      break;
    default:
      break;
  }
}

}  // namespace sdl

namespace backend {

void ReadKeyboard(std::array<bool, 256>& held) {
  held.fill(false);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
    if (state[sc] && sdl::keyForScancode[sc]) held[sdl::keyForScancode[sc]] = true;
  }
}

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), sdl::keyEvents.begin(), sdl::keyEvents.end());
  sdl::keyEvents.clear();
}

void ReadControllers(std::vector<ControllerState>& controllers) {
  for (const sdl::Pad& pad : sdl::pads) controllers.push_back(sdl::ReadPad(pad));
}

bool MouseButtonHeld() { return SDL_GetMouseState(nullptr, nullptr) != 0; }

}  // namespace backend
