// device_retry.h -- when a backend looks again for an audio device that is missing or was lost, and the
// rule that it says so once: the same for every backend's sound.
#pragma once

#include <cstdint>

namespace kit {

// Seldom enough to cost nothing while there is none, soon enough that a headset plugged in is heard
// within a few seconds.
constexpr int64_t kAudioRetryMicros = 3'000'000;

class DeviceRetry {
 public:
  // The device could not be opened or stopped working at now (microseconds). True the first time in the
  // session, when the player is to be told; the game plays on silently meanwhile.
  bool Failed(int64_t now) {
    nextTry_ = now + kAudioRetryMicros;
    const bool first = !said_;
    said_ = true;
    return first;
  }
  // Whether to look for the device again at now.
  bool Due(int64_t now) const { return now >= nextTry_; }

 private:
  int64_t nextTry_ = 0;
  bool said_ = false;
};

}  // namespace kit
