// chance.cpp -- GetRand: one PCG32 generator (O'Neill's pcg32, XSH RR), seeded once per run.
//
// One documented generator with one seed makes a game repeatable: a replay sets the seed, the real
// game takes it from the clock.
#include <chrono>
#include <optional>

#include "platform/common/kit_common.h"
#include "platform/kit.h"

namespace kit {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint64_t state = 0;
uint64_t seedInUse = 0;
std::optional<uint64_t> requestedSeed;

uint32_t Next() {
  uint64_t old = state;
  state = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void Seed(uint64_t seed) {
  seedInUse = seed;
  state = 0;
  Next();
  state += seed;
  Next();
}

}  // namespace

void SetRandomSeed(uint64_t seed) { requestedSeed = seed; }
uint64_t RandomSeed() { return seedInUse; }

void SeedRandom() {
  if (requestedSeed) {
    Seed(*requestedSeed);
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
