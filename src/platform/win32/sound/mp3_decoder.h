// mp3_decoder.h -- MP3 files decoded to 16-bit PCM by the MP3 codec that Windows ships, through the
// Audio Compression Manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

struct Pcm {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved, channels per frame
};

// Decodes a whole MP3 file. False, with why, when it holds no MP3 frame, when the system has no MP3
// decoder, or when the decoder fails.
bool DecodeMp3(const std::vector<uint8_t>& file, Pcm& out, std::string& why);

}  // namespace win32
