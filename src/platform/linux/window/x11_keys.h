// x11_keys.h -- what each key of an X keyboard means to the game: the kit's key code of every X keycode,
// made from the keyboard mapping the server gives.
//
// Letters and digits follow the keyboard layout (the key that types Z is Z wherever it sits); the other
// keys, the arrows and the keypad among them, are taken by position, so keypad 2, 4, 6 and 8 count with
// Num Lock on or off, and the digit row gives digits on layouts (AZERTY) that type symbols there.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace x11_keys {

using KeySym = unsigned long;  // Xlib's

// The mapping as XGetKeyboardMapping gives it: perKeycode keysyms for each keycode from minKeycode to
// maxKeycode, the first of each the key's unshifted symbol in the first layout.
struct Mapping {
  int minKeycode = 8;
  int maxKeycode = 255;
  int perKeycode = 1;
  std::vector<KeySym> keysyms;
};

// The kit's key code (KEY_INPUT_*) of each X keycode; 0 for a key the game does not know.
std::array<uint8_t, 256> KeyTable(const Mapping& mapping);

// Shift, Ctrl, Alt and the Windows keys: the keys that are taken as held when the window gains the
// focus while they are down.
bool IsModifier(int key);

}  // namespace x11_keys
