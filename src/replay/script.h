// script.h -- input scripts: a seed and the keys held from each moment of the virtual clock on.
//
//   seed 42          the generator's seed (default 1)
//   # a comment
//   500 z            from 500 ms on, exactly Z is held
//   700              from 700 ms on, nothing is held
//   900 down kp2     several keys at once; pad1 ... pad24 are controller buttons
//   2000 close       the window is closed at 2000 ms
//   3000 inactive    another window becomes active (the game stands still, and the presses and releases
//                    meanwhile go to that window); "active" undoes it
//   end 5000         stop at 5000 ms (the window closes then)
//
// Times are whole milliseconds from 0 to a day (recording.h: numbers by the rule of recordings). Without
// an end, the replay stops a minute of virtual time after the script's last instruction (at a day at the
// latest), so that a game left waiting for a key cannot run for ever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/headless.h"

namespace replay {

constexpr int64_t kDefaultTailMicros = 60'000'000;

struct ParsedScript {
  uint64_t seed = 1;
  headless::Script input;
  std::optional<int64_t> endMicros;
};

// Parses a script; false with why naming the line when it is malformed.
bool ParseScript(const std::string& text, ParsedScript& out, std::string& why);

}  // namespace replay
