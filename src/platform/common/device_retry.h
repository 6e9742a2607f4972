// device_retry.h -- when a backend looks again for an audio device that is missing or was lost: the same
// for every backend's sound. That it is said once is the rule of the message's kind (messages::kNoSound).
#pragma once

#include <cstdint>

namespace kit {

// Seldom enough to cost nothing while there is none, soon enough that a headset plugged in is heard
// within a few seconds.
constexpr int64_t kAudioRetryMicros = 3'000'000;

class DeviceRetry {
 public:
  // The device could not be opened or stopped working at now (microseconds); the game plays on silently
  // meanwhile.
  void Failed(int64_t now) { nextTry_ = now + kAudioRetryMicros; }
  // Whether to look for the device again at now.
  bool Due(int64_t now) const { return now >= nextTry_; }

 private:
  int64_t nextTry_ = 0;
};

}  // namespace kit
