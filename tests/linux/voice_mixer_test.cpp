// voice_mixer_test.cpp -- the voices mixed into a block: summed, held within 16 bits, each voice going on
// where the last block left it and falling silent at its end.
#include "platform/linux/sound/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using alsa_sound::MixVoices;
using alsa_sound::Voice;

Voice Playing(std::vector<int16_t> samples, size_t next = 0) {
  return Voice{std::make_shared<const std::vector<int16_t>>(std::move(samples)), next};
}

struct MixCase {
  const char* name;
  std::vector<Voice> voices;
  size_t blockSamples;
  std::vector<int16_t> mixed;
  std::vector<bool> playingAfter;
  bool played = true;  // whether any voice played into the block
};

class Mixes : public ::testing::TestWithParam<MixCase> {};

TEST_P(Mixes, Block) {
  std::vector<Voice> voices = GetParam().voices;
  std::vector<int16_t> block(GetParam().blockSamples, 123);  // what the last block left there
  const bool played = MixVoices(voices, block);
  EXPECT_EQ(block, GetParam().mixed);
  std::vector<bool> playing;
  for (const Voice& voice : voices) playing.push_back(voice.samples != nullptr);
  EXPECT_EQ(playing, GetParam().playingAfter);
  EXPECT_EQ(played, GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, Mixes,
    ::testing::Values(MixCase{"NoneIsSilence", {Voice{}, Voice{}}, 4, {0, 0, 0, 0}, {false, false}, false},
                      MixCase{"OneAsItIs", {Playing({1, -2, 3, -4, 5, -6})}, 4, {1, -2, 3, -4}, {true}},
                      MixCase{"GoesOnWhereItWas", {Playing({1, -2, 3, -4, 5, -6}, 4)}, 4, {5, -6, 0, 0}, {false}},
                      MixCase{"EndsWithItsLastSample", {Playing({7, 8, 9, 10})}, 4, {7, 8, 9, 10}, {false}},
                      MixCase{"TwoAdded",
                              {Playing({100, -100, 5, 5}), Voice{}, Playing({1, 2})},
                              4,
                              {101, -98, 5, 5},
                              {false, false, false}},
                      MixCase{"LoudHeldAtTheTop",
                              {Playing({30000, -30000}), Playing({30000, -30000})},
                              2,
                              {32767, -32768},
                              {false, false}},
                      // Only the total is held: a loud pair and a quiet third that takes it back into range.
                      MixCase{"OnlyTheSumHeld",
                              {Playing({30000, 30000}), Playing({30000, 0}), Playing({-30000, 0})},
                              2,
                              {30000, 30000},
                              {false, false, false}},
                      // Longer than the part mixed at a time.
                      MixCase{"LongBlock",
                              {Playing(std::vector<int16_t>(3000, 2)), Playing(std::vector<int16_t>(2500, 1))},
                              3000,
                              [] {
                                std::vector<int16_t> mixed(3000, 3);
                                std::fill(mixed.begin() + 2500, mixed.end(), 2);
                                return mixed;
                              }(),
                              {false, false}}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

}  // namespace
