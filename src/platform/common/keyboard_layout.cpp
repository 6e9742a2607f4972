// keyboard_layout.cpp -- a key's kit key code from its place and the character its layout types.
#include "platform/common/keyboard_layout.h"

#include "platform/kit.h"

namespace keyboard_layout {
namespace {

constexpr int kLetterKeys[26] = {
    KEY_INPUT_A, KEY_INPUT_B, KEY_INPUT_C, KEY_INPUT_D, KEY_INPUT_E, KEY_INPUT_F, KEY_INPUT_G, KEY_INPUT_H, KEY_INPUT_I,
    KEY_INPUT_J, KEY_INPUT_K, KEY_INPUT_L, KEY_INPUT_M, KEY_INPUT_N, KEY_INPUT_O, KEY_INPUT_P, KEY_INPUT_Q, KEY_INPUT_R,
    KEY_INPUT_S, KEY_INPUT_T, KEY_INPUT_U, KEY_INPUT_V, KEY_INPUT_W, KEY_INPUT_X, KEY_INPUT_Y, KEY_INPUT_Z,
};
constexpr int kDigitKeys[10] = {KEY_INPUT_0, KEY_INPUT_1, KEY_INPUT_2, KEY_INPUT_3, KEY_INPUT_4,
                                KEY_INPUT_5, KEY_INPUT_6, KEY_INPUT_7, KEY_INPUT_8, KEY_INPUT_9};

bool IsLetterKey(int key) {
  for (int letter : kLetterKeys) {
    if (key == letter) return true;
  }
  return false;
}

}  // namespace

int LetterKey(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterKeys[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterKeys[letter - 'A'];
  return 0;
}

int DigitKey(char digit) { return digit >= '0' && digit <= '9' ? kDigitKeys[digit - '0'] : 0; }

int KitKey(int position, char32_t typed) {
  if (typed > 0 && typed < 0x80) {
    if (const int letter = LetterKey(static_cast<char>(typed))) return letter;
    if (const int digit = DigitKey(static_cast<char>(typed))) return digit;
    // A sign where a US keyboard has a letter: this layout has put that letter on another key (Dvorak's
    // apostrophe where Q is), which is the letter's key.
    if (IsLetterKey(position)) return 0;
  }
  return position;
}

}  // namespace keyboard_layout
