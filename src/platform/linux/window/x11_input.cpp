// x11_input.cpp -- the keyboard and mouse of the X11 window, reported as kit key codes and states.
//
// A held key's repeats are no presses: the server is asked not to send the releases between them, and a
// server that cannot is recognised by the release and press it sends at the same moment. Keys that are
// held when the window loses the focus are let go, since their releases go to another window. A key is
// let go as the key it went down as, whatever layout group is active by then.
#include <X11/XKBlib.h>

#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/window/x11_keys.h"
#include "platform/linux/window/x11_state.h"

namespace x11 {
namespace {

// The unshifted symbol of a key in a group, with a group the key lacks brought into its range as XKB
// does (wrapped, clamped or redirected, as the key says).
KeySym SymbolInGroup(XkbDescPtr xkb, KeyCode keycode, int group) {
  const int groups = XkbKeyNumGroups(xkb, keycode);
  if (groups == 0) return NoSymbol;
  if (group >= groups) {
    const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
      case XkbClampIntoRange:
        group = groups - 1;
        break;
      case XkbRedirectIntoRange:
        group = XkbOutOfRangeGroupNumber(info) < groups ? XkbOutOfRangeGroupNumber(info) : 0;
        break;
      default:
        group %= groups;
        break;
    }
  }
  return XkbKeySymEntry(xkb, keycode, 0, group);
}

// The keyboard by XKB: every key's name and its symbol in each group. False on a server without XKB.
bool ReadXkbKeyboard(x11_keys::Keyboard& keyboard) {
  XkbDescPtr xkb = XkbGetMap(state.display, XkbKeySymsMask, XkbUseCoreKbd);
  if (!xkb) return false;
  if (XkbGetNames(state.display, XkbKeyNamesMask | XkbKeyAliasesMask, xkb) != Success || !xkb->names ||
      !xkb->names->keys) {
    XkbFreeKeyboard(xkb, 0, True);
    return false;
  }
  keyboard.minKeycode = xkb->min_key_code;
  keyboard.maxKeycode = xkb->max_key_code;
  for (int keycode = keyboard.minKeycode; keycode <= keyboard.maxKeycode; ++keycode) {
    const char* name = xkb->names->keys[keycode].name;
    keyboard.names.emplace_back(name, strnlen(name, XkbKeyNameLength));
    std::array<x11_keys::KeySym, x11_keys::kGroups> symbols{};
    for (int group = 0; group < x11_keys::kGroups; ++group) {
      symbols[group] = SymbolInGroup(xkb, static_cast<KeyCode>(keycode), group);
    }
    keyboard.symbols.push_back(symbols);
  }
  for (int i = 0; xkb->names->key_aliases && i < xkb->names->num_key_aliases; ++i) {
    const XkbKeyAliasRec& alias = xkb->names->key_aliases[i];
    keyboard.aliases.emplace_back(std::string(alias.alias, strnlen(alias.alias, XkbKeyNameLength)),
                                  std::string(alias.real, strnlen(alias.real, XkbKeyNameLength)));
  }
  XkbFreeKeyboard(xkb, 0, True);
  return true;
}

// The keyboard by the core protocol: one group, no names.
void ReadCoreKeyboard(x11_keys::Keyboard& keyboard) {
  XDisplayKeycodes(state.display, &keyboard.minKeycode, &keyboard.maxKeycode);
  const int count = keyboard.maxKeycode - keyboard.minKeycode + 1;
  int perKeycode = 0;
  KeySym* keysyms = XGetKeyboardMapping(state.display, static_cast<KeyCode>(keyboard.minKeycode), count, &perKeycode);
  for (int i = 0; i < count; ++i) {
    const KeySym symbol = keysyms && perKeycode > 0 ? keysyms[static_cast<size_t>(i) * perKeycode] : NoSymbol;
    keyboard.symbols.push_back({symbol, symbol, symbol, symbol});
  }
  if (keysyms) XFree(keysyms);
}

// What each key means, read from the server when the first key comes (or the first after the keyboard
// changed): the window is shown without waiting for it.
void MakeKeyTables() {
  if (state.keyTablesMade) return;
  state.keyTablesMade = true;
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(state.display, True, &detectable);
  // A new keymap (setxkbmap, a desktop's layout menu) comes as XKB's notifies alone: Xlib turns only some
  // of them into MappingNotify.
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (state.xkbEventType < 0 && XkbQueryExtension(state.display, &opcode, &eventBase, &errorBase, &major, &minor)) {
    constexpr unsigned long kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(state.display, XkbUseCoreKbd, kChanges, kChanges);
    state.xkbEventType = eventBase;
  }
  x11_keys::Keyboard keyboard;
  if (!ReadXkbKeyboard(keyboard)) {
    keyboard = {};
    ReadCoreKeyboard(keyboard);
  }
  state.keyTables = x11_keys::KeyTables(keyboard);
}

void SetHeld(unsigned keycode, bool down) {
  state.keycodeHeld[keycode] = down;
  const int key = down ? state.keyTables[state.group][keycode] : state.heldAs[keycode];
  state.heldAs[keycode] = static_cast<uint8_t>(down ? key : 0);
  if (key) state.keyEvents.push_back({key, down});
}

// A release that the server sends only to press the key again at once: the key repeating.
bool RepeatsAtOnce(const XKeyEvent& release) {
  if (!XEventsQueued(state.display, QueuedAfterReading)) return false;
  XEvent next;
  XPeekEvent(state.display, &next);
  return next.type == KeyPress && next.xkey.keycode == release.keycode && next.xkey.time == release.time;
}

}  // namespace

bool HandleKey(XKeyEvent& event) {
  MakeKeyTables();
  const unsigned keycode = event.keycode & 0xFF;
  const bool down = event.type == KeyPress;
  if (!down && RepeatsAtOnce(event)) {
    XEvent press;
    XNextEvent(state.display, &press);
    return false;
  }
  if (state.keycodeHeld[keycode] == down) return false;  // a repeat of a held key, or a release never pressed here
  state.group = XkbGroupForCoreState(event.state);       // the layout active as the key went
  SetHeld(keycode, down);
  return true;
}

void HandleFocusIn() { state.focusJustGained = true; }

void HandleFocusOut() {
  for (unsigned keycode = 0; keycode < state.keycodeHeld.size(); ++keycode) {
    if (state.keycodeHeld[keycode]) SetHeld(keycode, false);
  }
}

void HandleKeymap(const XKeymapEvent& event) {
  // The keyboard as the focus arrives: keys let go meanwhile are let go here too; of the keys held, only
  // the modifiers are taken as pressed (Alt held on coming back counts with Enter), never a key whose
  // press went to another window.
  if (!state.focusJustGained) return;
  state.focusJustGained = false;
  bool anyDown = false;
  for (size_t byte = 1; byte < std::size(event.key_vector); ++byte) anyDown = anyDown || event.key_vector[byte] != 0;
  bool anyHeld = false;
  for (bool held : state.keycodeHeld) anyHeld = anyHeld || held;
  if (!anyDown && !anyHeld) return;  // the usual case, and the window shown without asking for the mapping
  MakeKeyTables();
  for (unsigned keycode = 8; keycode < state.keycodeHeld.size(); ++keycode) {
    const bool down = (event.key_vector[keycode / 8] >> (keycode % 8)) & 1;
    if (!down && state.keycodeHeld[keycode]) SetHeld(keycode, false);
    if (down && !state.keycodeHeld[keycode] && x11_keys::IsModifier(state.keyTables[state.group][keycode])) {
      SetHeld(keycode, true);
    }
  }
}

void HandleButton(const XButtonEvent& event) {
  // Buttons 4 to 7 are the wheel's turns, not buttons held.
  if (event.button > 3 && event.button < 8) return;
  const unsigned bit = 1u << (event.button & 31);
  if (event.type == ButtonPress) {
    state.buttonsHeld |= bit;
  } else {
    state.buttonsHeld &= ~bit;
  }
}

namespace {

// The tables are made again at the end of the events in hand if they had been made (else at the first
// key, as always); keys held stay held as what they went down as.
void KeyboardChanged() {
  state.keyboardChanged = state.keyboardChanged || state.keyTablesMade;
  state.keyTablesMade = false;
}

}  // namespace

void HandleMapping(XMappingEvent& event) {
  if (event.request == MappingPointer) return;
  XRefreshKeyboardMapping(&event);
  KeyboardChanged();
}

bool HandleKeyboardChange(XEvent& event) {
  if (state.xkbEventType < 0 || event.type != state.xkbEventType) return false;
  auto& xkb = reinterpret_cast<XkbEvent&>(event);
  if (xkb.any.xkb_type == XkbMapNotify) XkbRefreshKeyboardMapping(&xkb.map);
  if (xkb.any.xkb_type == XkbMapNotify || xkb.any.xkb_type == XkbNewKeyboardNotify) KeyboardChanged();
  return true;
}

void ReadChangedKeyboard() {
  if (!state.keyboardChanged) return;
  state.keyboardChanged = false;
  MakeKeyTables();
}

}  // namespace x11

namespace backend {

void ReadKeyboard(std::array<bool, 256>& held) {
  held.fill(false);
  for (uint8_t key : x11::state.heldAs) {
    if (key) held[key] = true;
  }
}

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), x11::state.keyEvents.begin(), x11::state.keyEvents.end());
  x11::state.keyEvents.clear();
}

bool MouseButtonHeld() { return x11::state.buttonsHeld != 0; }

}  // namespace backend
