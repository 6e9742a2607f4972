// web_sound.cpp -- sounds in a browser: WebAudio decodes the bytes, each voice plays on a node of its own.
//
// The browser decodes only once a key press or touch has opened the page's audio, and in the background:
// until then a sound answers "still decoding" even to a caller that would wait, so the game never waits
// for the browser (the first key press comes on the title, long before any sound is played).
#include "platform/backend.h"
#include "platform/web/web_js.h"

namespace backend {

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  const int sound = zorb_web_sound_decode(bytes.data(), static_cast<int>(bytes.size()));
  if (sound < 0) why = "this browser has no Web Audio";
  return sound;
}

int SoundReady(int sound, bool /*wait*/, std::string& why) {
  const int state = zorb_web_sound_ready(sound);
  if (state < 0) why = "the browser cannot decode it";
  return state;
}

void PlayOnVoice(int sound, int voice) { zorb_web_sound_play(sound, voice); }
bool VoicePlaying(int voice) { return zorb_web_voice_playing(voice) != 0; }
void ReleaseSounds() { zorb_web_sound_release(); }

}  // namespace backend
