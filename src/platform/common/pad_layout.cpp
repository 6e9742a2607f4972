// pad_layout.cpp -- controller 1 and the bits it sets: which attached controller is controller 1, a
// known controller read by its standard layout, any other by its raw button numbers.
#include "platform/common/kit_common.h"
#include "platform/kit.h"

namespace kit {
namespace {

struct ButtonBit {
  backend::StandardButton button;
  int bit;
};

// The standard layout onto the input word, so that a pad works without looking: Start begins a game
// from the title, A decides, B dashes and X returns to the start under the right thumb, Back quits, the
// shoulders choose the other levels.
constexpr ButtonBit kStandardLayout[] = {
    {backend::kPadStart, PAD_INPUT_1},
    {backend::kPadLeftShoulder, PAD_INPUT_2},
    {backend::kPadRightShoulder, PAD_INPUT_3},
    {backend::kPadY, PAD_INPUT_4},
    {backend::kPadB, PAD_INPUT_6},
    {backend::kPadX, PAD_INPUT_8},
    {backend::kPadBack, PAD_INPUT_9},
    {backend::kPadA, PAD_INPUT_10},
    {backend::kPadDpadDown, PAD_INPUT_DOWN},
    {backend::kPadDpadLeft, PAD_INPUT_LEFT},
    {backend::kPadDpadRight, PAD_INPUT_RIGHT},
    {backend::kPadDpadUp, PAD_INPUT_UP},
};
// The triggers, past a quarter of their travel, are the last two of the ten buttons.
constexpr int kLeftTriggerBit = PAD_INPUT_7;
constexpr int kRightTriggerBit = PAD_INPUT_5;
constexpr int kTriggerThreshold = 32767 / 4;

// A stick axis scaled to -1000 ... 1000, reading 0 within a quarter of the travel from the centre.
int ScaledAxis(int raw) {
  int scaled = raw * 1000 / (raw < 0 ? 32768 : 32767);
  return scaled > -250 && scaled < 250 ? 0 : scaled;
}

}  // namespace

const backend::ControllerState* ControllerOne(const std::vector<backend::ControllerState>& attached) {
  const backend::ControllerState* first = nullptr;
  for (const backend::ControllerState& pad : attached) {
    if (pad.readable && (!first || pad.attachOrder < first->attachOrder)) first = &pad;
  }
  return first;
}

int ControllerBits(const backend::ControllerState& pad) {
  if (!pad.readable) return 0;
  int bits = 0;
  const int x = ScaledAxis(pad.axisX);
  const int y = ScaledAxis(pad.axisY);
  if (x < 0) bits |= PAD_INPUT_LEFT;
  if (x > 0) bits |= PAD_INPUT_RIGHT;
  if (y < 0) bits |= PAD_INPUT_UP;
  if (y > 0) bits |= PAD_INPUT_DOWN;
  if (!pad.standardLayout) {
    // Button n sets bit 0x10 << (n - 1): buttons 1 to 10 are the named bits, 11 to 24 the ones above.
    return bits | static_cast<int>((pad.buttons & 0xFFFFFFu) << 4);
  }
  for (const ButtonBit& entry : kStandardLayout) {
    if (pad.buttons & (1u << entry.button)) bits |= entry.bit;
  }
  if (pad.leftTrigger > kTriggerThreshold) bits |= kLeftTriggerBit;
  if (pad.rightTrigger > kTriggerThreshold) bits |= kRightTriggerBit;
  return bits;
}

bool ControllerHeld(const backend::ControllerState& pad) {
  // Guide and the stick clicks set no bit, but they are held controls all the same.
  return ControllerBits(pad) != 0 || (pad.readable && pad.standardLayout && pad.buttons != 0);
}

}  // namespace kit
