// chance_test.cpp -- GetRand: its range, its spread, and one seed giving one sequence.
#include <vector>

#include "kit_fixture.h"

namespace {

using Chance = HeadlessKit;

TEST_F(Chance, StaysWithinZeroAndMaxBothIncluded) {
  // With max 0 the one possible draw sets both flags. 0x7FFFFFFF is the largest int, where
  // computing max + 1 in int would overflow.
  for (int max : {0, 1, 26, 36, 240, 320, 0x7FFFFFFF}) {
    bool sawZero = false, sawMax = false;
    for (int i = 0; i < 20000; ++i) {
      int r = GetRand(max);
      ASSERT_GE(r, 0);
      ASSERT_LE(r, max);
      sawZero |= r == 0;
      sawMax |= r == max;
    }
    // Of 321 outcomes, 20000 draws miss a given one with a chance of about e^-62, so both ends
    // must turn up. With 0x7FFFFFFF an end would hardly ever come, so that range gets the bounds
    // check alone.
    if (max <= 320) {
      EXPECT_TRUE(sawZero) << max;
      EXPECT_TRUE(sawMax) << max;
    }
  }
}

TEST_F(Chance, EveryOutcomeComesEquallyOften) {
  constexpr int kMax = 36;
  constexpr int kDraws = 370000;
  std::vector<int> counts(kMax + 1, 0);
  for (int i = 0; i < kDraws; ++i) ++counts[GetRand(kMax)];
  // 370000 draws over 37 outcomes give exactly 10000 expected for each.
  double expected = static_cast<double>(kDraws) / (kMax + 1);
  double chiSquare = 0;
  for (int c : counts) chiSquare += (c - expected) * (c - expected) / expected;
  // 36 degrees of freedom: a fair generator stays far below 80 (p < 0.0001 above it).
  EXPECT_LT(chiSquare, 80.0);
}

TEST_F(Chance, OneSeedGivesOneSequence) {
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(GetRand(320));
  // The kit is ended before the seed is set and started again after it, so the second run draws
  // from the beginning of its sequence.
  DxLib_End();
  kit::SetRandomSeed(1);
  ASSERT_EQ(DxLib_Init(), 0);
  std::vector<int> second;
  for (int i = 0; i < 50; ++i) second.push_back(GetRand(320));
  EXPECT_EQ(first, second);
  DxLib_End();
  kit::SetRandomSeed(2);
  ASSERT_EQ(DxLib_Init(), 0);
  std::vector<int> third;
  for (int i = 0; i < 50; ++i) third.push_back(GetRand(320));
  EXPECT_NE(first, third);
}

TEST_F(Chance, NegativeMaxGivesZero) { EXPECT_EQ(GetRand(-5), 0); }

}  // namespace
