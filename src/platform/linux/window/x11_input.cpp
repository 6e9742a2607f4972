// x11_input.cpp -- the keyboard and mouse of the X11 window, reported as kit key codes and states.
//
// A held key's repeats are no presses: the server is asked not to send the releases between them, and a
// server that cannot is recognised by the release and press it sends at the same moment. Keys that are
// held when the window loses the focus are let go, since their releases go to another window.
#include <X11/XKBlib.h>

#include <array>
#include <iterator>
#include <vector>

#include "platform/backend.h"
#include "platform/linux/window/x11_internal.h"
#include "platform/linux/window/x11_keys.h"

namespace x11 {
namespace {

std::array<uint8_t, 256> keyForKeycode{};
bool keyTableMade = false;
std::array<bool, 256> keycodeHeld{};  // by the events this window was sent
std::vector<backend::KeyEvent> keyEvents;
unsigned buttonsHeld = 0;
bool focusJustGained = false;

// What each key means, read from the server when the first key comes (or the first after the keyboard
// changed): the window is shown without waiting for it.
void MakeKeyTable() {
  if (keyTableMade) return;
  keyTableMade = true;
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  x11_keys::Mapping mapping;
  XDisplayKeycodes(display, &mapping.minKeycode, &mapping.maxKeycode);
  KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(mapping.minKeycode),
                                        mapping.maxKeycode - mapping.minKeycode + 1, &mapping.perKeycode);
  if (keysyms) {
    mapping.keysyms.assign(
        keysyms, keysyms + static_cast<size_t>(mapping.maxKeycode - mapping.minKeycode + 1) * mapping.perKeycode);
    XFree(keysyms);
  }
  keyForKeycode = x11_keys::KeyTable(mapping);
}

void SetHeld(unsigned keycode, bool down) {
  keycodeHeld[keycode] = down;
  if (const int key = keyForKeycode[keycode]) keyEvents.push_back({key, down});
}

// A release that the server sends only to press the key again at once: the key repeating.
bool RepeatsAtOnce(const XKeyEvent& release) {
  if (!XEventsQueued(display, QueuedAfterReading)) return false;
  XEvent next;
  XPeekEvent(display, &next);
  return next.type == KeyPress && next.xkey.keycode == release.keycode && next.xkey.time == release.time;
}

}  // namespace

void OpenInput() {
  keyTableMade = false;
  keycodeHeld.fill(false);
  keyEvents.clear();
  buttonsHeld = 0;
  focusJustGained = false;
}

void CloseInput() { keyEvents.clear(); }

bool HandleKey(XKeyEvent& event) {
  MakeKeyTable();
  const unsigned keycode = event.keycode & 0xFF;
  const bool down = event.type == KeyPress;
  if (!down && RepeatsAtOnce(event)) {
    XEvent press;
    XNextEvent(display, &press);
    return false;
  }
  if (keycodeHeld[keycode] == down) return false;  // a repeat of a held key, or a release never pressed here
  SetHeld(keycode, down);
  return true;
}

void HandleFocusIn() { focusJustGained = true; }

void HandleFocusOut() {
  for (unsigned keycode = 0; keycode < keycodeHeld.size(); ++keycode) {
    if (keycodeHeld[keycode]) SetHeld(keycode, false);
  }
}

void HandleKeymap(const XKeymapEvent& event) {
  // The keyboard as the focus arrives: keys let go meanwhile are let go here too; of the keys held, only
  // the modifiers are taken as pressed (Alt held on coming back counts with Enter), never a key whose
  // press went to another window.
  if (!focusJustGained) return;
  focusJustGained = false;
  bool anyDown = false;
  for (size_t byte = 1; byte < std::size(event.key_vector); ++byte) anyDown = anyDown || event.key_vector[byte] != 0;
  bool anyHeld = false;
  for (bool held : keycodeHeld) anyHeld = anyHeld || held;
  if (!anyDown && !anyHeld) return;  // the usual case, and the window shown without asking for the mapping
  MakeKeyTable();
  for (unsigned keycode = 8; keycode < keycodeHeld.size(); ++keycode) {
    const bool down = (event.key_vector[keycode / 8] >> (keycode % 8)) & 1;
    if (!down && keycodeHeld[keycode]) SetHeld(keycode, false);
    if (down && !keycodeHeld[keycode] && x11_keys::IsModifier(keyForKeycode[keycode])) SetHeld(keycode, true);
  }
}

void HandleButton(const XButtonEvent& event) {
  // Buttons 4 to 7 are the wheel's turns, not buttons held.
  if (event.button > 3 && event.button < 8) return;
  const unsigned bit = 1u << (event.button & 31);
  if (event.type == ButtonPress) {
    buttonsHeld |= bit;
  } else {
    buttonsHeld &= ~bit;
  }
}

void HandleMapping(XMappingEvent& event) {
  if (event.request == MappingPointer) return;
  XRefreshKeyboardMapping(&event);
  keyTableMade = false;  // made again at the next key, keys held stay held
}

}  // namespace x11

namespace backend {

void ReadKeyboard(std::array<bool, 256>& held) {
  held.fill(false);
  for (size_t keycode = 0; keycode < x11::keycodeHeld.size(); ++keycode) {
    if (x11::keycodeHeld[keycode] && x11::keyForKeycode[keycode]) held[x11::keyForKeycode[keycode]] = true;
  }
}

void TakeKeyEvents(std::vector<KeyEvent>& events) {
  events.insert(events.end(), x11::keyEvents.begin(), x11::keyEvents.end());
  x11::keyEvents.clear();
}

bool MouseButtonHeld() { return x11::buttonsHeld != 0; }

}  // namespace backend
