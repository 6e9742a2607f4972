// x11_stubs_until_merged.cpp -- the sound and controller modules of the X11 backend as they stand until
// theirs are written: no sound, no controllers.
#include "platform/backend.h"
#include "platform/linux/alsa_sound.h"
#include "platform/linux/sdl_controllers.h"

namespace alsa_sound {

void Start() {}
void LetOpen() {}
void OpenNow() {}
void Close() {}

}  // namespace alsa_sound

namespace sdl_controllers {

void Open() {}
void Pump() {}
int WatchDescriptor() { return -1; }
int64_t PollIntervalMicros() { return 0; }
void Close() {}

}  // namespace sdl_controllers

namespace backend {

int DecodeSound(std::vector<uint8_t>, std::string& why) {
  why.clear();
  return -1;
}
int SoundReady(int, bool, std::string& why) {
  why.clear();
  return -1;
}
void PlayOnVoice(int, int) {}
bool VoicePlaying(int) { return false; }
void ReleaseSounds() {}
void ReadControllers(std::vector<ControllerState>&) {}

}  // namespace backend
