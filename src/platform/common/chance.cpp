// chance.cpp -- GetRand: one PCG32 generator (O'Neill's pcg32, XSH RR), seeded once per run.
//
// One documented generator with one seed makes a game repeatable: a replay sets the seed, the real
// game takes it from the clock.
#include <chrono>

#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/kit.h"

namespace kit {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint32_t Next() {
  uint64_t& state = kit::state.chance.state;
  uint64_t old = state;
  state = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Seed(uint64_t seed) {
  state.chance.seed = seed;
  state.chance.state = 0;
  Next();
  state.chance.state += seed;
  Next();
}

}  // namespace

void SetRandomSeed(uint64_t seed) { state.settings.seed = seed; }
uint64_t RandomSeed() { return state.chance.seed; }

void SeedRandom() {
  if (state.settings.seed) {
    Seed(*state.settings.seed);
    return;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  Seed(static_cast<uint64_t>(ms.count()));
}

}  // namespace kit

int GetRand(int max) {
  if (max <= 0) return 0;
  // Rejection below the threshold keeps every outcome equally likely (no modulo bias).
  const uint32_t range = static_cast<uint32_t>(max) + 1u;
  const uint32_t threshold = (0u - range) % range;
  for (;;) {
    uint32_t r = kit::Next();
    if (r >= threshold) return static_cast<int>(r % range);
  }
}
