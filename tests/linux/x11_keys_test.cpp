// x11_keys_test.cpp -- the kit's key codes of X keyboards: keys by their XKB names wherever a server numbers
// them, letters and digits by what the active group types (by place when it types no Latin letter), and
// by symbol where a key has no name the game knows.
#include "platform/linux/window/x11_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "platform/kit.h"

namespace {

using x11_keys::KeySym;

struct KeyDef {
  int keycode;
  const char* name;  // "" for none
  std::array<KeySym, x11_keys::kGroups> symbols;
};

x11_keys::Keyboard Keyboard(std::initializer_list<KeyDef> keys) {
  x11_keys::Keyboard keyboard;
  keyboard.minKeycode = 8;
  keyboard.maxKeycode = 255;
  keyboard.names.assign(248, "");
  keyboard.symbols.assign(248, {});
  for (const KeyDef& key : keys) {
    keyboard.names[key.keycode - 8] = key.name;
    keyboard.symbols[key.keycode - 8] = key.symbols;
  }
  return keyboard;
}

// A key typing the same symbol in every group.
std::array<KeySym, x11_keys::kGroups> All(KeySym symbol) { return {symbol, symbol, symbol, symbol}; }

const std::map<std::string, x11_keys::Keyboard>& Keyboards() {
  static const std::map<std::string, x11_keys::Keyboard> keyboards = [] {
    std::map<std::string, x11_keys::Keyboard> made;
    made["us"] = Keyboard({{9, "ESC", All(XK_Escape)},
                           {10, "AE01", All(XK_1)},
                           {19, "AE10", All(XK_0)},
                           {24, "AD01", All(XK_q)},
                           {38, "AC01", All(XK_a)},
                           {52, "AB01", All(XK_z)},
                           {64, "LALT", All(XK_Alt_L)},
                           {65, "SPCE", All(XK_space)},
                           {88, "KP2", All(XK_KP_Down)},
                           {95, "FK11", All(XK_F11)},
                           {111, "UP", All(XK_Up)}});
    // Letters moved, signs on the digit row.
    made["azerty"] = Keyboard({{10, "AE01", All(XK_ampersand)},
                               {19, "AE10", All(XK_agrave)},
                               {24, "AD01", All(XK_a)},
                               {25, "AD02", All(XK_z)},
                               {38, "AC01", All(XK_q)},
                               {52, "AB01", All(XK_w)},
                               {58, "AB07", All(XK_comma)}});
    // Z where US has the slash; where US has Z, a semicolon.
    made["dvorak"] = Keyboard({{52, "AB01", All(XK_semicolon)}, {61, "AB10", All(XK_z)}});
    // Two groups, Russian first and US second, as `setxkbmap ru,us` makes them.
    made["ru,us"] = Keyboard({{52, "AB01", {XK_Cyrillic_ya, XK_z, XK_Cyrillic_ya, XK_z}},
                              {53, "AB02", {XK_Cyrillic_che, XK_x, XK_Cyrillic_che, XK_x}},
                              {59, "AB08", {XK_Cyrillic_be, XK_comma, XK_Cyrillic_be, XK_comma}},
                              {10, "AE01", All(XK_1)}});
    // Another server's numbering: the names still tell each key's place.
    made["elsewhere"] = Keyboard({{20, "HOME", All(XK_Home)},
                                  {21, "UP", All(XK_Up)},
                                  {30, "KP2", All(XK_KP_Down)},
                                  {32, "AC01", All(XK_a)},
                                  {33, "ESC", All(XK_Escape)},
                                  {111, "AB02", All(XK_x)}});
    // Keys without a name the game knows, or none at all: known by their first group's symbol.
    made["unnamed"] = Keyboard({{30, "", All(XK_KP_2)},
                                {31, "I999", All(XK_Escape)},
                                {32, "", All(XK_a)},
                                {33, "", All(XK_ampersand)},
                                {34, "", All(XK_F11)}});
    // A name the game knows only as XKB's alias of the server's own.
    made["aliased"] = Keyboard({{133, "LMTA", All(XK_Super_L)}});
    made["aliased"].aliases = {{"LWIN", "LMTA"}};
    return made;
  }();
  return keyboards;
}

struct KeyCase {
  const char* name;
  const char* keyboard;
  int group;
  int keycode;
  int key;  // 0: not a key of the game's
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheKitsKeyCode) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(x11_keys::KeyTables(Keyboards().at(c.keyboard))[c.group][c.keycode], c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboards, KeyTable,
    ::testing::Values(
        KeyCase{"UsLetter", "us", 0, 38, KEY_INPUT_A}, KeyCase{"UsZ", "us", 0, 52, KEY_INPUT_Z},
        KeyCase{"UsDigit", "us", 0, 10, KEY_INPUT_1}, KeyCase{"UsZero", "us", 0, 19, KEY_INPUT_0},
        KeyCase{"UsEscape", "us", 0, 9, KEY_INPUT_ESCAPE}, KeyCase{"UsSpace", "us", 0, 65, KEY_INPUT_SPACE},
        KeyCase{"UsLeftAlt", "us", 0, 64, KEY_INPUT_LALT}, KeyCase{"UsF11", "us", 0, 95, KEY_INPUT_F11},
        KeyCase{"UsUp", "us", 0, 111, KEY_INPUT_UP},
        // The keypad by place: Num Lock off types KP_Down, which is no digit.
        KeyCase{"UsKeypad2", "us", 0, 88, KEY_INPUT_NUMPAD2}, KeyCase{"UsKeycodeOfNoKey", "us", 0, 200, 0},
        KeyCase{"AzertyAWhereUsHasQ", "azerty", 0, 24, KEY_INPUT_A},
        KeyCase{"AzertyZWhereUsHasW", "azerty", 0, 25, KEY_INPUT_Z},
        KeyCase{"AzertyQWhereUsHasA", "azerty", 0, 38, KEY_INPUT_Q},
        KeyCase{"AzertyDigitRowTypingSigns", "azerty", 0, 10, KEY_INPUT_1},
        KeyCase{"AzertyDigitRowZero", "azerty", 0, 19, KEY_INPUT_0},
        // M has moved elsewhere; the comma on its place is no key of the game's.
        KeyCase{"AzertyCommaWhereUsHasM", "azerty", 0, 58, 0},
        KeyCase{"DvorakZWhereUsHasSlash", "dvorak", 0, 61, KEY_INPUT_Z},
        KeyCase{"DvorakNoZWhereUsHasZ", "dvorak", 0, 52, 0},
        // No Latin letter in the Russian group: the letter keys act by their place.
        KeyCase{"RussianGroupZByPlace", "ru,us", 0, 52, KEY_INPUT_Z},
        KeyCase{"RussianGroupXByPlace", "ru,us", 0, 53, KEY_INPUT_X},
        KeyCase{"RussianGroupLetterOnTheCommaKey", "ru,us", 0, 59, KEY_INPUT_COMMA},
        KeyCase{"UsGroupZ", "ru,us", 1, 52, KEY_INPUT_Z}, KeyCase{"UsGroupDigit", "ru,us", 1, 10, KEY_INPUT_1},
        KeyCase{"ElsewhereHome", "elsewhere", 0, 20, KEY_INPUT_HOME},
        KeyCase{"ElsewhereKeypad", "elsewhere", 0, 30, KEY_INPUT_NUMPAD2},
        KeyCase{"ElsewhereLetter", "elsewhere", 0, 32, KEY_INPUT_A},
        KeyCase{"ElsewhereEscape", "elsewhere", 0, 33, KEY_INPUT_ESCAPE},
        KeyCase{"ElsewhereLetterOnTheUpKeycode", "elsewhere", 0, 111, KEY_INPUT_X},
        KeyCase{"ElsewhereNothingOnLinuxsEscape", "elsewhere", 0, 9, 0},
        KeyCase{"UnnamedKeypad", "unnamed", 0, 30, KEY_INPUT_NUMPAD2},
        KeyCase{"UnknownNameEscape", "unnamed", 0, 31, KEY_INPUT_ESCAPE},
        KeyCase{"UnnamedLetter", "unnamed", 0, 32, KEY_INPUT_A}, KeyCase{"UnnamedSign", "unnamed", 0, 33, 0},
        KeyCase{"UnnamedF11", "unnamed", 0, 34, KEY_INPUT_F11},
        KeyCase{"NameByAlias", "aliased", 0, 133, KEY_INPUT_LWIN}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyTable, AKeyboardCutShortOrEmptyGivesNoKeysAndReadsNothingBeyondIt) {
  x11_keys::Keyboard cut = Keyboards().at("us");
  cut.names.resize(10);
  cut.symbols.resize(10);
  const auto tables = x11_keys::KeyTables(cut);
  EXPECT_EQ(tables[0][38], 0);
  EXPECT_EQ(tables[0][9], KEY_INPUT_ESCAPE) << "the first keys are there";
  const auto none = x11_keys::KeyTables(x11_keys::Keyboard{});
  for (int keycode = 0; keycode < 256; ++keycode) EXPECT_EQ(none[0][keycode], 0) << keycode;
}

TEST(TypedCharacter, KnowsWhatTypesALetterOfWhichScript) {
  EXPECT_EQ(x11_keys::TypedCharacter(XK_z), U'z');
  EXPECT_EQ(x11_keys::TypedCharacter(XK_eacute), U'é');
  EXPECT_EQ(x11_keys::TypedCharacter(XK_Cyrillic_ya), U'\uFFFD');
  EXPECT_EQ(x11_keys::TypedCharacter(0x010003B1), U'α');  // a Unicode symbol
  EXPECT_EQ(x11_keys::TypedCharacter(XK_KP_2), 0u);
  EXPECT_EQ(x11_keys::TypedCharacter(XK_dead_acute), 0u);
  EXPECT_EQ(x11_keys::TypedCharacter(XK_F11), 0u);
}

}  // namespace
