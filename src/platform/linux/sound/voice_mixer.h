// voice_mixer.h -- the voices of the sound device: each plays one decoded sound, and all are mixed into
// the blocks written to the device.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace alsa_sound {

// A decoded sound's samples, left and right interleaved; shared by the sound and the voices playing it.
using Samples = std::shared_ptr<const std::vector<int16_t>>;

struct Voice {
  Samples samples;  // null while the voice is silent
  size_t next = 0;  // the next of them to play
};

// Mixes the next samples of every playing voice into out (the sum, held within 16 bits; silence where no
// voice plays); a voice whose samples are all played falls silent. True when any voice played into it.
bool MixVoices(std::vector<Voice>& voices, std::span<int16_t> out);
bool AnyVoicePlaying(const std::vector<Voice>& voices);

}  // namespace alsa_sound
