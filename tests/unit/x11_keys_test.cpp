// x11_keys_test.cpp -- the kit's key codes of X keyboards: by position on servers that number keys as
// Linux does, whatever the layout types there; letters and digits by what the layout types; and by symbol
// on a server that numbers keys its own way.
#include "platform/linux/window/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "platform/kit.h"

namespace {

using x11_keys::KeySym;

// Zero is also what X itself uses for NoSymbol, so an unfilled slot looks the way a server reports
// it.
constexpr KeySym kNoSymbol = 0;

// One key of a made-up keyboard: its raw X keycode, which must lie in 8 to 255 for Keyboard() to
// find its slots, and the two symbols it types.
struct KeyDef {
  int keycode;
  KeySym unshifted;
  // kNoSymbol when Shift adds nothing. On the keypad this column holds the digit, as in XK_KP_Down
  // with XK_KP_2.
  KeySym shifted;
};

// Lays the keys out as an X server reports them: one flat array with perKeycode symbols for each
// keycode, starting at minKeycode. Keycode 38 thus fills slots (38 - 8) * 2 = 60 and 61. A keycode
// listed twice keeps its last entry.
x11_keys::Mapping Keyboard(std::initializer_list<KeyDef> keys) {
  x11_keys::Mapping mapping;
  // X keycodes run from 8 to 255, so the array covers 248 keycodes, or 496 symbols.
  mapping.minKeycode = 8;
  mapping.maxKeycode = 255;
  mapping.perKeycode = 2;
  // Filled with kNoSymbol first, so a keycode the list leaves out reads as a key that types
  // nothing; the case for keycode 200 on "us" relies on this.
  mapping.keysyms.assign(static_cast<size_t>(mapping.maxKeycode - mapping.minKeycode + 1) * 2, kNoSymbol);
  for (const KeyDef& key : keys) {
    // The offset from minKeycode is taken before the cast: a keycode below 8 would turn into a
    // huge index.
    mapping.keysyms[static_cast<size_t>(key.keycode - mapping.minKeycode) * 2] = key.unshifted;
    mapping.keysyms[static_cast<size_t>(key.keycode - mapping.minKeycode) * 2 + 1] = key.shifted;
  }
  return mapping;
}

// The keys no layout moves, where a server numbering keys as Linux does has them.
#define LINUX_NUMBERED_CURSOR_KEYS                                                                           \
  {110, XK_Home, kNoSymbol}, {112, XK_Prior, kNoSymbol}, {111, XK_Up, kNoSymbol}, {113, XK_Left, kNoSymbol}, \
      {119, XK_Delete, kNoSymbol}, {104, XK_KP_Enter, kNoSymbol}, {                                          \
    116, XK_Down, kNoSymbol                                                                                  \
  }

// The keyboards by the names the cases use. They are built on the first call and shared by the
// tests from then on, hence the const reference: a test that wants a changed mapping copies one
// first.
const std::map<std::string, x11_keys::Mapping>& Keyboards() {
  static const std::map<std::string, x11_keys::Mapping> keyboards = {
      {"us", Keyboard({LINUX_NUMBERED_CURSOR_KEYS,
                       {9, XK_Escape, kNoSymbol},
                       {10, XK_1, XK_exclam},
                       {19, XK_0, XK_parenright},
                       {20, XK_minus, XK_underscore},
                       {24, XK_q, XK_Q},
                       {36, XK_Return, kNoSymbol},
                       {38, XK_a, XK_A},
                       {52, XK_z, XK_Z},
                       {61, XK_slash, XK_question},
                       {64, XK_Alt_L, XK_Meta_L},
                       {65, XK_space, kNoSymbol},
                       {83, XK_KP_Left, XK_KP_4},
                       {88, XK_KP_Down, XK_KP_2},
                       {95, XK_F11, kNoSymbol}})},
      // Letters moved, symbols on the digit row, the minus key typing ')'.
      {"azerty", Keyboard({LINUX_NUMBERED_CURSOR_KEYS,
                           {10, XK_ampersand, XK_1},
                           {19, XK_agrave, XK_0},
                           {20, XK_parenright, XK_degree},
                           {24, XK_a, XK_A},
                           {38, XK_q, XK_Q},
                           {47, XK_m, XK_M},
                           {52, XK_w, XK_W},
                           {88, XK_KP_Down, XK_KP_2}})},
      // Z where US has the slash; where US has Z, a semicolon.
      {"dvorak", Keyboard({LINUX_NUMBERED_CURSOR_KEYS, {52, XK_semicolon, XK_colon}, {61, XK_z, XK_Z}})},
      // A server of its own numbering: the keys are known by their symbols, none by position.
      {"elsewhere", Keyboard({{20, XK_Home, kNoSymbol},
                              {21, XK_Up, kNoSymbol},
                              {30, XK_KP_Down, XK_KP_2},
                              {31, XK_KP_2, kNoSymbol},
                              {32, XK_a, XK_A},
                              {33, XK_Escape, kNoSymbol},
                              {36, XK_F11, kNoSymbol},
                              {38, XK_x, XK_X},
                              {40, XK_7, XK_ampersand},
                              {111, XK_b, XK_B},
                              {112, XK_ampersand, XK_1}})},
  };
  return keyboards;
}

// One keycode on one keyboard and the code expected for it. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct KeyCase {
  const char* name;
  // Must be a name in Keyboards(), since at() throws on an unknown one.
  const char* keyboard;
  int keycode;
  int key;  // 0: not a key of the game's
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheKitsKeyCode) {
  const KeyCase& c = GetParam();
  // The table is indexed by the raw keycode, without taking off minKeycode as the symbol array
  // does.
  EXPECT_EQ(x11_keys::KeyTable(Keyboards().at(c.keyboard))[c.keycode], c.key);
}

// Several cases work in pairs. The symbols ampersand and 1 give KEY_INPUT_1 at keycode 10 on
// "azerty" but nothing at 112 on "elsewhere", where position tells nothing. Keycode 111 is Up on
// "us" but B on "elsewhere". On "dvorak" keycode 52 types a semicolon and gives 0: a letter's
// place does not stand in for the letter.
INSTANTIATE_TEST_SUITE_P(
    Keyboards, KeyTable,
    ::testing::Values(
        KeyCase{"UsLetter", "us", 38, KEY_INPUT_A}, KeyCase{"UsZ", "us", 52, KEY_INPUT_Z},
        KeyCase{"UsDigit", "us", 10, KEY_INPUT_1}, KeyCase{"UsZero", "us", 19, KEY_INPUT_0},
        KeyCase{"UsEscape", "us", 9, KEY_INPUT_ESCAPE}, KeyCase{"UsReturn", "us", 36, KEY_INPUT_RETURN},
        KeyCase{"UsSpace", "us", 65, KEY_INPUT_SPACE}, KeyCase{"UsLeftAlt", "us", 64, KEY_INPUT_LALT},
        KeyCase{"UsF11", "us", 95, KEY_INPUT_F11}, KeyCase{"UsUp", "us", 111, KEY_INPUT_UP},
        KeyCase{"UsDown", "us", 116, KEY_INPUT_DOWN}, KeyCase{"UsSlash", "us", 61, KEY_INPUT_SLASH},
        // The keypad by position: the same key with Num Lock off (KP_Down) or on (KP_2).
        KeyCase{"UsKeypad2", "us", 88, KEY_INPUT_NUMPAD2}, KeyCase{"UsKeypad4", "us", 83, KEY_INPUT_NUMPAD4},
        KeyCase{"UsKeycodeOfNoKey", "us", 200, 0}, KeyCase{"AzertyLetterWhereUsHasQ", "azerty", 24, KEY_INPUT_A},
        KeyCase{"AzertyQWhereUsHasA", "azerty", 38, KEY_INPUT_Q},
        KeyCase{"AzertyMWhereUsHasSemicolon", "azerty", 47, KEY_INPUT_M},
        KeyCase{"AzertyDigitRowTypingSymbols", "azerty", 10, KEY_INPUT_1},
        KeyCase{"AzertyDigitRowZero", "azerty", 19, KEY_INPUT_0},
        KeyCase{"AzertyMinusByPosition", "azerty", 20, KEY_INPUT_MINUS},
        KeyCase{"AzertyKeypad", "azerty", 88, KEY_INPUT_NUMPAD2},
        KeyCase{"DvorakZWhereUsHasSlash", "dvorak", 61, KEY_INPUT_Z}, KeyCase{"DvorakNoZWhereUsHasZ", "dvorak", 52, 0},
        KeyCase{"ElsewhereKeypadNumLockOff", "elsewhere", 30, KEY_INPUT_NUMPAD2},
        KeyCase{"ElsewhereKeypadNumLockOn", "elsewhere", 31, KEY_INPUT_NUMPAD2},
        KeyCase{"ElsewhereLetter", "elsewhere", 32, KEY_INPUT_A},
        KeyCase{"ElsewhereEscape", "elsewhere", 33, KEY_INPUT_ESCAPE},
        KeyCase{"ElsewhereF11", "elsewhere", 36, KEY_INPUT_F11},
        KeyCase{"ElsewhereDigit", "elsewhere", 40, KEY_INPUT_7},
        KeyCase{"ElsewhereNoPositionalUp", "elsewhere", 111, KEY_INPUT_B},
        KeyCase{"ElsewhereNoPositionalDigitRow", "elsewhere", 10, 0},
        KeyCase{"ElsewhereNoPositionalEscape", "elsewhere", 9, 0}, KeyCase{"ElsewhereSymbolOnly", "elsewhere", 112, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyTable, AMappingCutShortOrEmptyGivesNoKeysAndReadsNothingBeyondIt) {
  // A copy, so that cutting it leaves the shared keyboard whole for the other tests.
  x11_keys::Mapping shortMapping = Keyboards().at("us");
  // Ten symbols at two a key leave keycodes 8 to 12, while maxKeycode still claims 255. Escape at
  // 9 sits in slots 2 and 3 and survives; A at 38 would need slots 60 and 61, past the end.
  shortMapping.keysyms.resize(10);
  const auto table = x11_keys::KeyTable(shortMapping);
  EXPECT_EQ(table[38], 0);
  EXPECT_EQ(table[9], KEY_INPUT_ESCAPE) << "the first keys are there";
  x11_keys::Mapping empty;
  // No symbols for each keycode, so there is no row to read for any of them.
  empty.perKeycode = 0;
  // Goes through all 256 indexes, those below the lowest X keycode included.
  for (int keycode = 0; keycode < 256; ++keycode) EXPECT_EQ(x11_keys::KeyTable(empty)[keycode], 0) << keycode;
}

}  // namespace
