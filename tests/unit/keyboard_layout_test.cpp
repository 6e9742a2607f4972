// keyboard_layout_test.cpp -- the kit's one rule for which key a key is, from its place and what the
// active layout types on it, as every backend applies it.
#include "platform/common/keyboard_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit.h"

namespace {

// The position is the key code of the same place on a US keyboard, or 0 for a key without one. The
// typed character is 0 if the key types nothing, and an expected key of 0 means the press counts
// as no key.
struct LayoutCase {
  const char* name;
  int position;
  char32_t typed;
  int key;
};

class KitKey : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(KitKey, FollowsTheLayoutsLatinLettersElseThePlace) {
  const LayoutCase& c = GetParam();
  // The namespace is needed: inside this test, plain KitKey names the fixture class, not the
  // function.
  EXPECT_EQ(keyboard_layout::KitKey(c.position, c.typed), c.key);
}

// A Latin letter or a digit wins over the place: U'z' on the Y key gives Z, and U'7' on F1 gives
// 7. Other characters leave the place in charge, so U'&' on the 1 key stays 1. The exception is a
// sign on a letter's place: U'\'' on Q gives 0, since such a layout can have its q on another key,
// and two keys would then answer as Q. A Russian or Greek letter there still goes by place.
INSTANTIATE_TEST_SUITE_P(Layouts, KitKey,
                         ::testing::Values(LayoutCase{"UsZ", KEY_INPUT_Z, U'z', KEY_INPUT_Z},
                                           LayoutCase{"ShiftedLetter", KEY_INPUT_Z, U'Z', KEY_INPUT_Z},
                                           LayoutCase{"GermanZWhereUsHasY", KEY_INPUT_Y, U'z', KEY_INPUT_Z},
                                           LayoutCase{"DvorakZWhereUsHasSlash", KEY_INPUT_SLASH, U'z', KEY_INPUT_Z},
                                           LayoutCase{"RussianLetterByPlace", KEY_INPUT_Z, U'я', KEY_INPUT_Z},
                                           LayoutCase{"GreekLetterByPlace", KEY_INPUT_X, U'χ', KEY_INPUT_X},
                                           LayoutCase{"NothingTypedByPlace", KEY_INPUT_Q, 0, KEY_INPUT_Q},
                                           LayoutCase{"SignWhereUsHasALetter", KEY_INPUT_Q, U'\'', 0},
                                           LayoutCase{"FrenchDigitRowSign", KEY_INPUT_1, U'&', KEY_INPUT_1},
                                           LayoutCase{"FrenchDigitRowAccent", KEY_INPUT_2, U'é', KEY_INPUT_2},
                                           LayoutCase{"DigitElsewhere", KEY_INPUT_F1, U'7', KEY_INPUT_7},
                                           LayoutCase{"RussianLetterOnTheCommaKey", KEY_INPUT_COMMA, U'б',
                                                      KEY_INPUT_COMMA},
                                           LayoutCase{"KeypadByPlace", KEY_INPUT_NUMPAD2, 0, KEY_INPUT_NUMPAD2},
                                           LayoutCase{"EscapeByPlace", KEY_INPUT_ESCAPE, U'\x1b', KEY_INPUT_ESCAPE},
                                           LayoutCase{"LetterOfAKeyWithoutAPlace", 0, U'x', KEY_INPUT_X},
                                           LayoutCase{"NoKeyAtAll", 0, U'!', 0}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
