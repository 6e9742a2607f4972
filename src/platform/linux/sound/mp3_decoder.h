// mp3_decoder.h -- an MP3 file's bytes decoded by libmpg123 into the samples the sound device plays:
// 44100 Hz, stereo, 16 bits, whatever rate and channels the file was made with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/sound/sound_libraries.h"

namespace alsa_sound {

constexpr unsigned kRate = 44100;
constexpr unsigned kChannels = 2;

// The samples, left and right interleaved; false, with why, when the bytes hold no sound to play.
bool DecodeMp3(const Mpg123Library& mpg123, const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples,
               std::string& why);

}  // namespace alsa_sound
