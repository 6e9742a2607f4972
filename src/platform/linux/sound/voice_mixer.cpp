// voice_mixer.cpp -- adds the voices sample by sample; where their sum is more than 16 bits hold, the
// loudest sample is kept rather than letting it wrap into a crack.
#include "platform/linux/sound/voice_mixer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace alsa_sound {
namespace {

// Adds the voices into part of a block, summed wide so that only the total is held within 16 bits.
bool MixPart(std::vector<Voice>& voices, std::span<int16_t> out) {
  std::array<int32_t, 1024> sums{};
  bool played = false;
  for (Voice& voice : voices) {
    if (!voice.samples) continue;
    const std::vector<int16_t>& samples = *voice.samples;
    const size_t count = std::min(out.size(), samples.size() - voice.next);
    for (size_t i = 0; i < count; ++i) sums[i] += samples[voice.next + i];
    voice.next += count;
    played = played || count > 0;
    if (voice.next >= samples.size()) voice.samples.reset();
  }
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(std::clamp(sums[i], int32_t{std::numeric_limits<int16_t>::min()},
                                             int32_t{std::numeric_limits<int16_t>::max()}));
  }
  return played;
}

}  // namespace

bool MixVoices(std::vector<Voice>& voices, std::span<int16_t> out) {
  bool played = false;
  for (size_t at = 0; at < out.size(); at += 1024) {
    played = MixPart(voices, out.subspan(at, std::min<size_t>(1024, out.size() - at))) || played;
  }
  return played;
}

bool AnyVoicePlaying(const std::vector<Voice>& voices) {
  return std::any_of(voices.begin(), voices.end(), [](const Voice& voice) { return voice.samples != nullptr; });
}

}  // namespace alsa_sound
