// x11_keys.cpp -- the kit's key codes of an X keyboard's keys, by position and by the layout.
#include "platform/linux/window/x11_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstddef>

#include "platform/kit.h"
#include "platform/letter_keys.h"

namespace x11_keys {
namespace {

struct KeycodeKey {
  int keycode;
  int key;
};

// The keys by position, on the keycodes of X servers that number keys as Linux does (the key's Linux
// code plus 8): every X server on Linux today.
constexpr KeycodeKey kPositionalKeys[] = {
    {9, KEY_INPUT_ESCAPE},        {20, KEY_INPUT_MINUS},
    {22, KEY_INPUT_BACK},         {23, KEY_INPUT_TAB},
    {34, KEY_INPUT_LBRACKET},     {35, KEY_INPUT_RBRACKET},
    {36, KEY_INPUT_RETURN},       {37, KEY_INPUT_LCONTROL},
    {47, KEY_INPUT_SEMICOLON},    {49, KEY_INPUT_KANJI},  // the hankaku/zenkaku key of a Japanese keyboard
    {50, KEY_INPUT_LSHIFT},       {51, KEY_INPUT_BACKSLASH},
    {59, KEY_INPUT_COMMA},        {60, KEY_INPUT_PERIOD},
    {61, KEY_INPUT_SLASH},        {62, KEY_INPUT_RSHIFT},
    {63, KEY_INPUT_MULTIPLY},     {64, KEY_INPUT_LALT},
    {65, KEY_INPUT_SPACE},        {66, KEY_INPUT_CAPSLOCK},
    {67, KEY_INPUT_F1},           {68, KEY_INPUT_F2},
    {69, KEY_INPUT_F3},           {70, KEY_INPUT_F4},
    {71, KEY_INPUT_F5},           {72, KEY_INPUT_F6},
    {73, KEY_INPUT_F7},           {74, KEY_INPUT_F8},
    {75, KEY_INPUT_F9},           {76, KEY_INPUT_F10},
    {77, KEY_INPUT_NUMLOCK},      {78, KEY_INPUT_SCROLL},
    {79, KEY_INPUT_NUMPAD7},      {80, KEY_INPUT_NUMPAD8},
    {81, KEY_INPUT_NUMPAD9},      {82, KEY_INPUT_SUBTRACT},
    {83, KEY_INPUT_NUMPAD4},      {84, KEY_INPUT_NUMPAD5},
    {85, KEY_INPUT_NUMPAD6},      {86, KEY_INPUT_ADD},
    {87, KEY_INPUT_NUMPAD1},      {88, KEY_INPUT_NUMPAD2},
    {89, KEY_INPUT_NUMPAD3},      {90, KEY_INPUT_NUMPAD0},
    {91, KEY_INPUT_DECIMAL},      {93, KEY_INPUT_KANJI},  // zenkaku/hankaku where a keyboard has it apart
    {95, KEY_INPUT_F11},          {96, KEY_INPUT_F12},
    {98, KEY_INPUT_KANA},        // katakana
    {100, KEY_INPUT_CONVERT},    // henkan
    {101, KEY_INPUT_KANA},       // katakana/hiragana
    {102, KEY_INPUT_NOCONVERT},  // muhenkan
    {104, KEY_INPUT_NUMPADENTER}, {105, KEY_INPUT_RCONTROL},
    {106, KEY_INPUT_DIVIDE},      {108, KEY_INPUT_RALT},
    {110, KEY_INPUT_HOME},        {111, KEY_INPUT_UP},
    {112, KEY_INPUT_PGUP},        {113, KEY_INPUT_LEFT},
    {114, KEY_INPUT_RIGHT},       {115, KEY_INPUT_END},
    {116, KEY_INPUT_DOWN},        {117, KEY_INPUT_PGDN},
    {118, KEY_INPUT_INSERT},      {119, KEY_INPUT_DELETE},
    {127, KEY_INPUT_PAUSE},       {132, KEY_INPUT_YEN},
    {133, KEY_INPUT_LWIN},        {134, KEY_INPUT_RWIN},
    {135, KEY_INPUT_APPS},
};
// The digit row, 1 to 9 and 0, on those keycodes.
constexpr int kFirstDigitRowKeycode = 10;

struct SymbolKey {
  KeySym keysym;
  int key;
};

// The same keys by their unshifted symbol, for a server that numbers its keys otherwise (as some remote
// displays do): a US layout is assumed there.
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

// Keys that no layout moves, and where Linux numbering puts them: a server whose keys are mostly there
// numbers its keys as Linux does.
struct KeycodeSymbol {
  int keycode;
  KeySym keysym;
};
constexpr KeycodeSymbol kFingerprint[] = {
    {110, XK_Home}, {112, XK_Prior}, {111, XK_Up}, {113, XK_Left}, {119, XK_Delete}, {104, XK_KP_Enter},
};

// The key's unshifted symbol in the first layout; NoSymbol for a keycode outside the mapping.
KeySym UnshiftedSymbol(const Mapping& m, int keycode) {
  if (keycode < m.minKeycode || keycode > m.maxKeycode || m.perKeycode < 1) return NoSymbol;
  const size_t at = static_cast<size_t>(keycode - m.minKeycode) * m.perKeycode;
  return at < m.keysyms.size() ? m.keysyms[at] : NoSymbol;
}

// The first keycode with the symbol, looking through each column of the mapping in turn as Xlib does.
int KeycodeOf(const Mapping& m, KeySym keysym) {
  for (int column = 0; column < m.perKeycode; ++column) {
    for (int keycode = m.minKeycode; keycode <= m.maxKeycode; ++keycode) {
      const size_t at = static_cast<size_t>(keycode - m.minKeycode) * m.perKeycode + column;
      if (at < m.keysyms.size() && m.keysyms[at] == keysym) return keycode;
    }
  }
  return 0;
}

bool NumberedAsLinux(const Mapping& m) {
  int misplaced = 0;
  for (const KeycodeSymbol& probe : kFingerprint) {
    if (KeycodeOf(m, probe.keysym) != probe.keycode) ++misplaced;
  }
  return misplaced <= 2;
}

}  // namespace

std::array<uint8_t, 256> KeyTable(const Mapping& mapping) {
  std::array<uint8_t, 256> table{};
  if (NumberedAsLinux(mapping)) {
    for (const KeycodeKey& entry : kPositionalKeys) table[entry.keycode] = static_cast<uint8_t>(entry.key);
    for (int digit = 0; digit < 10; ++digit) {
      table[kFirstDigitRowKeycode + digit] = static_cast<uint8_t>(backend::kDigitKeys[(digit + 1) % 10]);
    }
  } else {
    for (int keycode = mapping.minKeycode; keycode <= mapping.maxKeycode && keycode < 256; ++keycode) {
      const KeySym symbol = UnshiftedSymbol(mapping, keycode);
      for (const SymbolKey& entry : kSymbolKeys) {
        if (entry.keysym == symbol) table[keycode] = static_cast<uint8_t>(entry.key);
      }
    }
  }
  // What the layout types decides for letters and digits, wherever the key sits.
  for (int keycode = mapping.minKeycode; keycode <= mapping.maxKeycode && keycode < 256; ++keycode) {
    if (keycode < 0) continue;
    const KeySym symbol = UnshiftedSymbol(mapping, keycode);
    if (symbol >= XK_a && symbol <= XK_z) table[keycode] = static_cast<uint8_t>(backend::kLetterKeys[symbol - XK_a]);
    if (symbol >= XK_0 && symbol <= XK_9) table[keycode] = static_cast<uint8_t>(backend::kDigitKeys[symbol - XK_0]);
  }
  return table;
}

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
