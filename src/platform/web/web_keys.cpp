// web_keys.cpp -- the kit's key codes of a browser's keys by KeyboardEvent.code, where each key sits: the
// web backend's table, which it hands to web_library.js as the game opens.
#include "platform/web/web_keys.h"

#include <string_view>

#include "platform/kit.h"

namespace web {
namespace {

struct PlacedKey {
  std::string_view code;
  int key;
};

// Where a US keyboard has each: which of the kit's keys a key is, from that and the character its layout
// types, is the common half's rule (keyboard_layout.h). F11 is none of them: it is the browser's own
// fullscreen, which browsers keep from pages, and the picture refits to it all the same.
constexpr PlacedKey kPlacedKeys[] = {
    {"Escape", KEY_INPUT_ESCAPE},
    {"Digit1", KEY_INPUT_1},
    {"Digit2", KEY_INPUT_2},
    {"Digit3", KEY_INPUT_3},
    {"Digit4", KEY_INPUT_4},
    {"Digit5", KEY_INPUT_5},
    {"Digit6", KEY_INPUT_6},
    {"Digit7", KEY_INPUT_7},
    {"Digit8", KEY_INPUT_8},
    {"Digit9", KEY_INPUT_9},
    {"Digit0", KEY_INPUT_0},
    {"Minus", KEY_INPUT_MINUS},
    {"Backspace", KEY_INPUT_BACK},
    {"Tab", KEY_INPUT_TAB},
    {"KeyQ", KEY_INPUT_Q},
    {"KeyW", KEY_INPUT_W},
    {"KeyE", KEY_INPUT_E},
    {"KeyR", KEY_INPUT_R},
    {"KeyT", KEY_INPUT_T},
    {"KeyY", KEY_INPUT_Y},
    {"KeyU", KEY_INPUT_U},
    {"KeyI", KEY_INPUT_I},
    {"KeyO", KEY_INPUT_O},
    {"KeyP", KEY_INPUT_P},
    {"BracketLeft", KEY_INPUT_LBRACKET},
    {"BracketRight", KEY_INPUT_RBRACKET},
    {"Enter", KEY_INPUT_RETURN},
    {"ControlLeft", KEY_INPUT_LCONTROL},
    {"KeyA", KEY_INPUT_A},
    {"KeyS", KEY_INPUT_S},
    {"KeyD", KEY_INPUT_D},
    {"KeyF", KEY_INPUT_F},
    {"KeyG", KEY_INPUT_G},
    {"KeyH", KEY_INPUT_H},
    {"KeyJ", KEY_INPUT_J},
    {"KeyK", KEY_INPUT_K},
    {"KeyL", KEY_INPUT_L},
    {"Semicolon", KEY_INPUT_SEMICOLON},
    {"ShiftLeft", KEY_INPUT_LSHIFT},
    {"Backslash", KEY_INPUT_BACKSLASH},
    {"KeyZ", KEY_INPUT_Z},
    {"KeyX", KEY_INPUT_X},
    {"KeyC", KEY_INPUT_C},
    {"KeyV", KEY_INPUT_V},
    {"KeyB", KEY_INPUT_B},
    {"KeyN", KEY_INPUT_N},
    {"KeyM", KEY_INPUT_M},
    {"Comma", KEY_INPUT_COMMA},
    {"Period", KEY_INPUT_PERIOD},
    {"Slash", KEY_INPUT_SLASH},
    {"ShiftRight", KEY_INPUT_RSHIFT},
    {"NumpadMultiply", KEY_INPUT_MULTIPLY},
    {"AltLeft", KEY_INPUT_LALT},
    {"Space", KEY_INPUT_SPACE},
    {"CapsLock", KEY_INPUT_CAPSLOCK},
    {"F1", KEY_INPUT_F1},
    {"F2", KEY_INPUT_F2},
    {"F3", KEY_INPUT_F3},
    {"F4", KEY_INPUT_F4},
    {"F5", KEY_INPUT_F5},
    {"F6", KEY_INPUT_F6},
    {"F7", KEY_INPUT_F7},
    {"F8", KEY_INPUT_F8},
    {"F9", KEY_INPUT_F9},
    {"F10", KEY_INPUT_F10},
    {"NumLock", KEY_INPUT_NUMLOCK},
    {"ScrollLock", KEY_INPUT_SCROLL},
    {"Numpad7", KEY_INPUT_NUMPAD7},
    {"Numpad8", KEY_INPUT_NUMPAD8},
    {"Numpad9", KEY_INPUT_NUMPAD9},
    {"NumpadSubtract", KEY_INPUT_SUBTRACT},
    {"Numpad4", KEY_INPUT_NUMPAD4},
    {"Numpad5", KEY_INPUT_NUMPAD5},
    {"Numpad6", KEY_INPUT_NUMPAD6},
    {"NumpadAdd", KEY_INPUT_ADD},
    {"Numpad1", KEY_INPUT_NUMPAD1},
    {"Numpad2", KEY_INPUT_NUMPAD2},
    {"Numpad3", KEY_INPUT_NUMPAD3},
    {"Numpad0", KEY_INPUT_NUMPAD0},
    {"NumpadDecimal", KEY_INPUT_DECIMAL},
    {"F12", KEY_INPUT_F12},
    {"KanaMode", KEY_INPUT_KANA},
    {"Convert", KEY_INPUT_CONVERT},
    {"NonConvert", KEY_INPUT_NOCONVERT},
    {"IntlYen", KEY_INPUT_YEN},
    {"Lang1", KEY_INPUT_KANJI},
    {"NumpadEnter", KEY_INPUT_NUMPADENTER},
    {"ControlRight", KEY_INPUT_RCONTROL},
    {"NumpadDivide", KEY_INPUT_DIVIDE},
    {"AltRight", KEY_INPUT_RALT},
    {"Pause", KEY_INPUT_PAUSE},
    {"Home", KEY_INPUT_HOME},
    {"ArrowUp", KEY_INPUT_UP},
    {"PageUp", KEY_INPUT_PGUP},
    {"ArrowLeft", KEY_INPUT_LEFT},
    {"ArrowRight", KEY_INPUT_RIGHT},
    {"End", KEY_INPUT_END},
    {"ArrowDown", KEY_INPUT_DOWN},
    {"PageDown", KEY_INPUT_PGDN},
    {"Insert", KEY_INPUT_INSERT},
    {"Delete", KEY_INPUT_DELETE},
    {"MetaLeft", KEY_INPUT_LWIN},
    {"MetaRight", KEY_INPUT_RWIN},
    {"ContextMenu", KEY_INPUT_APPS},  // Places the kit names no key for, numbered as the kit numbers the others
                                      // (DirectInput's scan codes):
    // held, they count as a key held (WaitKey's press) all the same.
    {"Equal", 0x0D},
    {"Quote", 0x28},
    {"Backquote", 0x29},
};

}  // namespace

std::string KeyCodesJson() {
  std::string json = "{";
  for (const PlacedKey& placed : kPlacedKeys) {
    json += (json.size() > 1 ? ",\"" : "\"") + std::string(placed.code) + "\":" + std::to_string(placed.key);
  }
  return json + "}";
}

}  // namespace web
