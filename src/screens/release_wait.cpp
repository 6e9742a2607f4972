// release_wait.cpp -- the screens' wait for held keys to be let go.
#include "screens/release_wait.h"

#include "platform/kit.h"

void WaitForRelease(int bits) {
  while (ProcessMessage() == 0 && (GetJoypadInputState(DX_INPUT_KEY_PAD1) & bits) != 0) {
  }
}
