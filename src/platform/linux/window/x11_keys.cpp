// x11_keys.cpp -- the kit's key codes of an X keyboard's keys, by their XKB names and by what they type.
#include "platform/linux/window/x11_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/common/keyboard_layout.h"
#include "platform/kit.h"

namespace x11_keys {
namespace {

// Builds, for each layout group, a table from X keycode to kit key code. KeyTables takes each
// keycode in turn: PositionOf finds the key's place from its XKB name, its aliases or its first
// symbol, TypedCharacter tells what the key types in the group, and keyboard_layout::KitKey
// settles the code from the two. The lookups keep no state, so the tables depend on the Keyboard
// passed in alone, and a changed keyboard needs a new call. IsModifier stands apart and works on
// the finished kit codes.
struct NamedKey {
  std::string_view name;
  int key;
};

// The kit's keys by their XKB names: where a US keyboard has them. The letters and digits are there too,
// for layouts that type no Latin letter on a key (the kit's layout rule then takes the key's place).
constexpr NamedKey kNamedKeys[] = {
    {"ESC", KEY_INPUT_ESCAPE},       {"AE01", KEY_INPUT_1},
    {"AE02", KEY_INPUT_2},           {"AE03", KEY_INPUT_3},
    {"AE04", KEY_INPUT_4},           {"AE05", KEY_INPUT_5},
    {"AE06", KEY_INPUT_6},           {"AE07", KEY_INPUT_7},
    {"AE08", KEY_INPUT_8},           {"AE09", KEY_INPUT_9},
    {"AE10", KEY_INPUT_0},           {"AE11", KEY_INPUT_MINUS},
    {"BKSP", KEY_INPUT_BACK},        {"TAB", KEY_INPUT_TAB},
    {"AD01", KEY_INPUT_Q},           {"AD02", KEY_INPUT_W},
    {"AD03", KEY_INPUT_E},           {"AD04", KEY_INPUT_R},
    {"AD05", KEY_INPUT_T},           {"AD06", KEY_INPUT_Y},
    {"AD07", KEY_INPUT_U},           {"AD08", KEY_INPUT_I},
    {"AD09", KEY_INPUT_O},           {"AD10", KEY_INPUT_P},
    {"AD11", KEY_INPUT_LBRACKET},    {"AD12", KEY_INPUT_RBRACKET},
    {"RTRN", KEY_INPUT_RETURN},      {"LCTL", KEY_INPUT_LCONTROL},
    {"AC01", KEY_INPUT_A},           {"AC02", KEY_INPUT_S},
    {"AC03", KEY_INPUT_D},           {"AC04", KEY_INPUT_F},
    {"AC05", KEY_INPUT_G},           {"AC06", KEY_INPUT_H},
    {"AC07", KEY_INPUT_J},           {"AC08", KEY_INPUT_K},
    {"AC09", KEY_INPUT_L},           {"AC10", KEY_INPUT_SEMICOLON},
    {"TLDE", KEY_INPUT_KANJI},  // the hankaku/zenkaku key of a Japanese keyboard
    {"LFSH", KEY_INPUT_LSHIFT},      {"BKSL", KEY_INPUT_BACKSLASH},
    {"AB01", KEY_INPUT_Z},           {"AB02", KEY_INPUT_X},
    {"AB03", KEY_INPUT_C},           {"AB04", KEY_INPUT_V},
    {"AB05", KEY_INPUT_B},           {"AB06", KEY_INPUT_N},
    {"AB07", KEY_INPUT_M},           {"AB08", KEY_INPUT_COMMA},
    {"AB09", KEY_INPUT_PERIOD},      {"AB10", KEY_INPUT_SLASH},
    {"RTSH", KEY_INPUT_RSHIFT},      {"KPMU", KEY_INPUT_MULTIPLY},
    {"LALT", KEY_INPUT_LALT},        {"SPCE", KEY_INPUT_SPACE},
    {"CAPS", KEY_INPUT_CAPSLOCK},    {"FK01", KEY_INPUT_F1},
    {"FK02", KEY_INPUT_F2},          {"FK03", KEY_INPUT_F3},
    {"FK04", KEY_INPUT_F4},          {"FK05", KEY_INPUT_F5},
    {"FK06", KEY_INPUT_F6},          {"FK07", KEY_INPUT_F7},
    {"FK08", KEY_INPUT_F8},          {"FK09", KEY_INPUT_F9},
    {"FK10", KEY_INPUT_F10},         {"NMLK", KEY_INPUT_NUMLOCK},
    {"SCLK", KEY_INPUT_SCROLL},      {"KP7", KEY_INPUT_NUMPAD7},
    {"KP8", KEY_INPUT_NUMPAD8},      {"KP9", KEY_INPUT_NUMPAD9},
    {"KPSU", KEY_INPUT_SUBTRACT},    {"KP4", KEY_INPUT_NUMPAD4},
    {"KP5", KEY_INPUT_NUMPAD5},      {"KP6", KEY_INPUT_NUMPAD6},
    {"KPAD", KEY_INPUT_ADD},         {"KP1", KEY_INPUT_NUMPAD1},
    {"KP2", KEY_INPUT_NUMPAD2},      {"KP3", KEY_INPUT_NUMPAD3},
    {"KP0", KEY_INPUT_NUMPAD0},      {"KPDL", KEY_INPUT_DECIMAL},
    {"HZTG", KEY_INPUT_KANJI},  // zenkaku/hankaku where a keyboard has it apart
    {"FK11", KEY_INPUT_F11},         {"FK12", KEY_INPUT_F12},
    {"KATA", KEY_INPUT_KANA},       // katakana
    {"HENK", KEY_INPUT_CONVERT},    // henkan
    {"HKTG", KEY_INPUT_KANA},       // katakana/hiragana
    {"MUHE", KEY_INPUT_NOCONVERT},  // muhenkan
    {"KPEN", KEY_INPUT_NUMPADENTER}, {"RCTL", KEY_INPUT_RCONTROL},
    {"KPDV", KEY_INPUT_DIVIDE},      {"RALT", KEY_INPUT_RALT},
    {"HOME", KEY_INPUT_HOME},        {"UP", KEY_INPUT_UP},
    {"PGUP", KEY_INPUT_PGUP},        {"LEFT", KEY_INPUT_LEFT},
    {"RGHT", KEY_INPUT_RIGHT},       {"END", KEY_INPUT_END},
    {"DOWN", KEY_INPUT_DOWN},        {"PGDN", KEY_INPUT_PGDN},
    {"INS", KEY_INPUT_INSERT},       {"DELE", KEY_INPUT_DELETE},
    {"PAUS", KEY_INPUT_PAUSE},       {"AE13", KEY_INPUT_YEN},
    {"LWIN", KEY_INPUT_LWIN},        {"RWIN", KEY_INPUT_RWIN},
    {"COMP", KEY_INPUT_APPS},
};

// Several symbols may lead to one key: the keypad's 7 is listed as XK_KP_Home and as XK_KP_7,
// since either may be the unshifted symbol, depending on the keyboard's mapping.
struct SymbolKey {
  KeySym keysym;
  int key;
};

// The same keys by their unshifted symbol in the first group, for a key whose name is not known (or a
// server without XKB): a US layout is assumed there.
constexpr SymbolKey kSymbolKeys[] = {
    {XK_Escape, KEY_INPUT_ESCAPE},
    {XK_minus, KEY_INPUT_MINUS},
    {XK_BackSpace, KEY_INPUT_BACK},
    {XK_Tab, KEY_INPUT_TAB},
    {XK_bracketleft, KEY_INPUT_LBRACKET},
    {XK_bracketright, KEY_INPUT_RBRACKET},
    {XK_Return, KEY_INPUT_RETURN},
    {XK_Control_L, KEY_INPUT_LCONTROL},
    {XK_semicolon, KEY_INPUT_SEMICOLON},
    {XK_grave, KEY_INPUT_KANJI},
    {XK_Shift_L, KEY_INPUT_LSHIFT},
    {XK_backslash, KEY_INPUT_BACKSLASH},
    {XK_comma, KEY_INPUT_COMMA},
    {XK_period, KEY_INPUT_PERIOD},
    {XK_slash, KEY_INPUT_SLASH},
    {XK_Shift_R, KEY_INPUT_RSHIFT},
    {XK_KP_Multiply, KEY_INPUT_MULTIPLY},
    {XK_Alt_L, KEY_INPUT_LALT},
    {XK_space, KEY_INPUT_SPACE},
    {XK_Caps_Lock, KEY_INPUT_CAPSLOCK},
    {XK_F1, KEY_INPUT_F1},
    {XK_F2, KEY_INPUT_F2},
    {XK_F3, KEY_INPUT_F3},
    {XK_F4, KEY_INPUT_F4},
    {XK_F5, KEY_INPUT_F5},
    {XK_F6, KEY_INPUT_F6},
    {XK_F7, KEY_INPUT_F7},
    {XK_F8, KEY_INPUT_F8},
    {XK_F9, KEY_INPUT_F9},
    {XK_F10, KEY_INPUT_F10},
    {XK_F11, KEY_INPUT_F11},
    {XK_F12, KEY_INPUT_F12},
    {XK_Num_Lock, KEY_INPUT_NUMLOCK},
    {XK_Scroll_Lock, KEY_INPUT_SCROLL},
    {XK_KP_Home, KEY_INPUT_NUMPAD7},
    {XK_KP_7, KEY_INPUT_NUMPAD7},
    {XK_KP_Up, KEY_INPUT_NUMPAD8},
    {XK_KP_8, KEY_INPUT_NUMPAD8},
    {XK_KP_Prior, KEY_INPUT_NUMPAD9},
    {XK_KP_9, KEY_INPUT_NUMPAD9},
    {XK_KP_Subtract, KEY_INPUT_SUBTRACT},
    {XK_KP_Left, KEY_INPUT_NUMPAD4},
    {XK_KP_4, KEY_INPUT_NUMPAD4},
    {XK_KP_Begin, KEY_INPUT_NUMPAD5},
    {XK_KP_5, KEY_INPUT_NUMPAD5},
    {XK_KP_Right, KEY_INPUT_NUMPAD6},
    {XK_KP_6, KEY_INPUT_NUMPAD6},
    {XK_KP_Add, KEY_INPUT_ADD},
    {XK_KP_End, KEY_INPUT_NUMPAD1},
    {XK_KP_1, KEY_INPUT_NUMPAD1},
    {XK_KP_Down, KEY_INPUT_NUMPAD2},
    {XK_KP_2, KEY_INPUT_NUMPAD2},
    {XK_KP_Next, KEY_INPUT_NUMPAD3},
    {XK_KP_3, KEY_INPUT_NUMPAD3},
    {XK_KP_Insert, KEY_INPUT_NUMPAD0},
    {XK_KP_0, KEY_INPUT_NUMPAD0},
    {XK_KP_Delete, KEY_INPUT_DECIMAL},
    {XK_KP_Decimal, KEY_INPUT_DECIMAL},
    {XK_KP_Enter, KEY_INPUT_NUMPADENTER},
    {XK_Control_R, KEY_INPUT_RCONTROL},
    {XK_KP_Divide, KEY_INPUT_DIVIDE},
    {XK_Alt_R, KEY_INPUT_RALT},
    {XK_ISO_Level3_Shift, KEY_INPUT_RALT},
    {XK_Pause, KEY_INPUT_PAUSE},
    {XK_Home, KEY_INPUT_HOME},
    {XK_Up, KEY_INPUT_UP},
    {XK_Prior, KEY_INPUT_PGUP},
    {XK_Left, KEY_INPUT_LEFT},
    {XK_Right, KEY_INPUT_RIGHT},
    {XK_End, KEY_INPUT_END},
    {XK_Down, KEY_INPUT_DOWN},
    {XK_Next, KEY_INPUT_PGDN},
    {XK_Insert, KEY_INPUT_INSERT},
    {XK_Delete, KEY_INPUT_DELETE},
    {XK_Super_L, KEY_INPUT_LWIN},
    {XK_Meta_L, KEY_INPUT_LWIN},
    {XK_Super_R, KEY_INPUT_RWIN},
    {XK_Meta_R, KEY_INPUT_RWIN},
    {XK_Hyper_R, KEY_INPUT_APPS},
};

// The whole name has to match, so it must come without the null padding that XKB gives names
// shorter than four characters: "UP" is found, "UP" with two nulls after it is not. 0 means not
// found, and PositionOf goes on to its next source on it.
int KeyOfName(std::string_view name) {
  for (const NamedKey& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
  return 0;
}

// Letters and the digits of the main block are not in the table, so XK_a gives 0 here; such a key
// reaches KitKey with no position and only its typed character to go by.
int KeyOfSymbol(KeySym symbol) {
  for (const SymbolKey& entry : kSymbolKeys) {
    if (entry.keysym == symbol) return entry.key;
  }
  return 0;
}

// The key's place on a US keyboard: by its name, or by another name XKB knows it by, or else by what it
// types in the first group.
int PositionOf(const Keyboard& keyboard, size_t at) {
  // The names are empty when the keyboard was read by the core protocol; the key is then placed by
  // its symbol alone.
  const std::string& name = keyboard.names.size() > at ? keyboard.names[at] : std::string();
  if (!name.empty()) {
    // The key's own name goes before its aliases, so an alias cannot move a key that the table
    // already knows.
    if (const int key = KeyOfName(name)) return key;
    for (const auto& [alias, real] : keyboard.aliases) {
      if (real == name) {
        // With the pair LWIN, LMTA in the list, a key named LMTA is not in the table but is found
        // as LWIN. An alias that is unknown too does not end the search, as a later one may be
        // known.
        if (const int key = KeyOfName(alias)) return key;
      }
    }
  }
  // Only group 0 is looked at, so a key's place stays the same in every group.
  return keyboard.symbols.size() > at ? KeyOfSymbol(keyboard.symbols[at][0]) : 0;
}

}  // namespace

// Keycodes outside the keyboard's range keep the 0 they start with, which the input code takes as
// no key.
std::array<KeyTable, kGroups> KeyTables(const Keyboard& keyboard) {
  std::array<KeyTable, kGroups> tables{};
  // X keycodes fit in 8 bits, and the tables are indexed by the keycode itself, hence the bounds
  // at 0 and 256.
  for (int keycode = std::max(keyboard.minKeycode, 0); keycode <= keyboard.maxKeycode && keycode < 256; ++keycode) {
    // The keyboard's lists start at its lowest keycode, not at 0: with a minimum of 8, keycode 38
    // is entry 30.
    const size_t at = static_cast<size_t>(keycode - keyboard.minKeycode);
    const int position = PositionOf(keyboard, at);
    for (int group = 0; group < kGroups; ++group) {
      // A keycode without an entry counts as typing nothing, so the lists may be shorter than the
      // range.
      const KeySym symbol = keyboard.symbols.size() > at ? keyboard.symbols[at][group] : NoSymbol;
      // Where a French layout has A on the key named AD01, KitKey is given KEY_INPUT_Q and 'a'.
      // Its answer is stored in one byte, so kit codes have to stay below 256.
      tables[group][keycode] = static_cast<uint8_t>(keyboard_layout::KitKey(position, TypedCharacter(symbol)));
    }
  }
  return tables;
}

// The result is a real character only where the keysym's number gives it directly; X's older sets
// for other scripts all become U+FFFD, which says that the key types something without saying
// what. The Cyrillic small a is thus U+FFFD as keysym 0x6C1, but U+0430 as 0x01000430.
char32_t TypedCharacter(KeySym symbol) {
  // Keysyms in these two ranges equal their Latin-1 codes, 0xE9 being é; the gap between them
  // holds control codes.
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) return static_cast<char32_t>(symbol);
  // Unicode keysyms are the code point plus 0x01000000. They begin at U+0100, as Latin-1 has the
  // keysyms above.
  if (symbol >= 0x01000100 && symbol <= 0x0110FFFF) return static_cast<char32_t>(symbol - 0x01000000);
  // Latin-2 to Greek, Cyrillic, Hebrew, Thai, Korean and the rest of X's own character symbols; from
  // 0xFE00 on come the dead keys, the keypad and the function keys.
  if (symbol >= 0x100 && symbol < 0xFE00) return U'\uFFFD';
  // Keys that type no character end here, among them XK_Return (0xFF0D), the arrows and NoSymbol;
  // KeyTables then has only the key's place to offer KitKey.
  return 0;
}

// HandleKeymap asks this when the focus returns: of the keys found down then, those listed here
// are taken as pressed and others are ignored. Caps Lock, Num Lock and Scroll Lock are not listed,
// so holding one of them on the way back counts as no press.
bool IsModifier(int key) {
  switch (key) {
    case KEY_INPUT_LSHIFT:
    case KEY_INPUT_RSHIFT:
    case KEY_INPUT_LCONTROL:
    case KEY_INPUT_RCONTROL:
    case KEY_INPUT_LALT:
    case KEY_INPUT_RALT:
    case KEY_INPUT_LWIN:
    case KEY_INPUT_RWIN:
      return true;
    default:
      return false;
  }
}

}  // namespace x11_keys
