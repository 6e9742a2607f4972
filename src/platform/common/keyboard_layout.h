// keyboard_layout.h -- which of the kit's keys a key of the player's keyboard is, decided once for every
// backend from the two facts a backend reads of a key: where it sits, and what the active keyboard layout
// types on it.
//
// A letter acts by the letter the layout types, wherever the key sits (Z on a French keyboard is where W
// is on an English one). A layout that types no Latin letters there (Russian, Greek, ...) leaves the key
// to act by its place, as on a US keyboard, so that the game's letter keys are where a US keyboard has
// them. The digits follow the layout too, and the digit row gives digits where the layout types signs
// there (French). Every other key acts by its place.
#pragma once

namespace keyboard_layout {

// The kit's key code (KEY_INPUT_*) of a key: position is the kit's key code of the key at that place on
// a US keyboard (0 for a place it has no key of the kit's at), typed the character the active layout
// types on the key without Shift (0 for none, or for a key that types no character: an arrow, a keypad
// key). 0 when the key is none of the kit's.
int KitKey(int position, char32_t typed);

// The kit's key codes of the letters A to Z and the digits 0 to 9, for a backend that reads them of a
// key directly.
int LetterKey(char letter);
int DigitKey(char digit);

}  // namespace keyboard_layout
