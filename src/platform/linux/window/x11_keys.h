// x11_keys.h -- what each key of an X keyboard means to the game: the kit's key code of every X keycode in
// each layout group, made from what the server says of its keys.
//
// A key's place comes from its XKB name ("AC01" is the key where a US keyboard has A, whatever keycode a
// server gives it), as GLFW does; a key whose name is not known (or a server without XKB) is known by the
// symbol it types in the first group, as on a US keyboard. What the key types in each group then decides
// for the letters and the digits, by the kit's one rule (keyboard_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace x11_keys {

using KeySym = unsigned long;  // Xlib's

// Layout groups: XKB has four at most.
constexpr int kGroups = 4;

// The keyboard as the server describes it, for each keycode from minKeycode to maxKeycode.
struct Keyboard {
  int minKeycode = 8;
  int maxKeycode = 255;
  std::vector<std::string> names;                            // the key's XKB name, empty when unknown
  std::vector<std::array<KeySym, kGroups>> symbols;          // its unshifted symbol in each group (0: none)
  std::vector<std::pair<std::string, std::string>> aliases;  // XKB's other names: (alias, the key's name)
};

using KeyTable = std::array<uint8_t, 256>;

// The kit's key code (KEY_INPUT_*) of each X keycode, per group; 0 for a key the game does not know.
std::array<KeyTable, kGroups> KeyTables(const Keyboard& keyboard);

// The character an X symbol types, for the kit's layout rule: the character itself for the Latin-1
// symbols and the Unicode ones; U+FFFD for a character of another script that X names its own way; 0 for
// a symbol that types nothing (function keys, the keypad, dead keys).
char32_t TypedCharacter(KeySym symbol);

// Shift, Ctrl, Alt and the Windows keys: the keys that are taken as held when the window gains the
// focus while they are down.
bool IsModifier(int key);

}  // namespace x11_keys
