// kit_state.cpp -- the common half's one state, and its one reset.
#include "platform/common/kit_state.h"

namespace kit {

State state;

void ResetState() {
  static_cast<Session&>(state) = Session{};
  state.backBuffer.fill(0);
}

}  // namespace kit
