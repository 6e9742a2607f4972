// mp3_decoder.cpp -- decodes an MP3 from memory: the whole file is fed at once, and read out until the
// decoder wants more.
#include "platform/linux/sound/mp3_decoder.h"

#include <array>
#include <memory>

namespace alsa_sound {
namespace {

// Reads the decoded samples out; the name of the decoder's error, or empty when it simply ran out of bytes.
std::string ReadAll(const Mpg123Library& mpg123, mpg123_handle* decoder, std::vector<int16_t>& samples) {
  std::array<int16_t, 8192> chunk;
  for (;;) {
    size_t bytes = 0;
    const int result = mpg123.Read(decoder, chunk.data(), sizeof(chunk), &bytes);
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(bytes / sizeof(int16_t)));
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123.GetFormat(decoder, &rate, &channels, &encoding);
      if (rate != kRate || channels != static_cast<int>(kChannels) || encoding != MPG123_ENC_SIGNED_16)
        return "it cannot be decoded to " + std::to_string(kRate) + " Hz stereo";
    } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
      return "";
    } else if (result != MPG123_OK) {
      return mpg123.PlainStrerror(result);
    }
  }
}

}  // namespace

bool DecodeMp3(const Mpg123Library& mpg123, const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples,
               std::string& why) {
  samples.clear();
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, decltype(mpg123.Delete)> decoder(mpg123.New(nullptr, &error), mpg123.Delete);
  std::string failure;
  if (!decoder) {
    failure = mpg123.PlainStrerror(error);
  } else {
    // A damaged frame is for our message to say, not for the decoder to print.
    mpg123.Param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // The one format the device plays: the decoder converts channels and resamples to it.
    mpg123.FormatNone(decoder.get());
    error = mpg123.Format(decoder.get(), kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (error == MPG123_OK) error = mpg123.OpenFeed(decoder.get());
    if (error == MPG123_OK && !bytes.empty()) error = mpg123.Feed(decoder.get(), bytes.data(), bytes.size());
    failure = error == MPG123_OK ? ReadAll(mpg123, decoder.get(), samples) : mpg123.PlainStrerror(error);
  }
  // What a damaged file held before the damage still plays.
  if (!samples.empty()) return true;
  why = "not a sound the game can play (" + (failure.empty() ? std::string("no MPEG audio in it") : failure) + ")";
  return false;
}

}  // namespace alsa_sound
