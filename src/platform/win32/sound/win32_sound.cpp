// win32_sound.cpp -- sounds on waveOut: each sound decoded once to PCM; each voice a waveOut device of its
// own (Windows mixes them), opened for the sound it first plays and kept for it.
//
// The device is looked for once the first frame is shown: a sound loaded before is decoded at once, and
// asked whether the device takes it then.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/sound/mp3_decoder.h"
#include "platform/win32/win32_internal.h"

namespace win32 {
namespace {

struct Voice {
  HWAVEOUT device = nullptr;
  WAVEHDR header{};
  int sound = -1;  // the sound the device was opened for
};

struct Sound {
  Pcm pcm;
  bool checked = false;  // the device was asked whether it takes the sound's format
  std::string refused;   // why it does not
};

// Waiting: not looked for yet (sounds are decoded and wait to be checked); Open; Missing: there is none.
enum class Device { Waiting, Open, Missing };

// Everything the sound holds, with one reset when it closes.
struct State {
  Device device = Device::Waiting;
  std::vector<std::unique_ptr<Sound>> sounds;  // the PCM must stay where the voices' headers point
  std::vector<std::unique_ptr<Voice>> voices;  // and so must the headers themselves
};
State state;

WAVEFORMATEX FormatOf(const Pcm& pcm) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(pcm.channels);
  format.nSamplesPerSec = static_cast<DWORD>(pcm.sampleRate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

// Asks the device whether it plays the sound's format, so that a format it refuses is said (the common
// half says it when the sound turns out unplayable).
void Check(Sound& sound) {
  if (sound.checked) return;
  sound.checked = true;
  const WAVEFORMATEX format = FormatOf(sound.pcm);
  const MMRESULT result = waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY);
  if (result != MMSYSERR_NOERROR) {
    sound.refused = "the audio device refuses it (waveOut error " + std::to_string(result) + ")";
  }
}

void CloseVoice(Voice& voice) {
  if (!voice.device) return;
  waveOutReset(voice.device);
  waveOutUnprepareHeader(voice.device, &voice.header, sizeof voice.header);
  waveOutClose(voice.device);
  voice = Voice{};
}

// Opens the voice's device for the sound, with the sound's samples prepared to play.
bool OpenVoice(Voice& voice, int sound) {
  CloseVoice(voice);
  const Pcm& pcm = state.sounds[sound]->pcm;
  const WAVEFORMATEX format = FormatOf(pcm);
  if (waveOutOpen(&voice.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    voice.device = nullptr;
    return false;
  }
  voice.header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(pcm.samples.data()));
  voice.header.dwBufferLength = static_cast<DWORD>(pcm.samples.size() * sizeof(int16_t));
  if (waveOutPrepareHeader(voice.device, &voice.header, sizeof voice.header) != MMSYSERR_NOERROR) {
    waveOutClose(voice.device);
    voice = Voice{};
    return false;
  }
  voice.sound = sound;
  return true;
}

}  // namespace

void OpenAudio() {
  if (state.device != Device::Waiting) return;
  state.device = waveOutGetNumDevs() > 0 ? Device::Open : Device::Missing;
  if (state.device == Device::Missing) {
    std::fprintf(stderr, "zorb: no audio device; the game plays without sound\n");
    return;
  }
  for (const std::unique_ptr<Sound>& sound : state.sounds) Check(*sound);
}

void CloseAudio() {
  backend::ReleaseSounds();
  state = State{};
}

}  // namespace win32

namespace backend {

using win32::state;

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  if (state.device == win32::Device::Missing) return -1;  // already reported once
  auto sound = std::make_unique<win32::Sound>();
  if (!win32::DecodeMp3(bytes, sound->pcm, why)) return -1;
  if (state.device == win32::Device::Open) {
    // Asked now rather than at the first play, so that a format the device refuses is said at loading.
    win32::Check(*sound);
    if (!sound->refused.empty()) {
      why = sound->refused;
      return -1;
    }
  }
  state.sounds.push_back(std::move(sound));
  return static_cast<int>(state.sounds.size()) - 1;
}

int SoundReady(int sound, bool wait, std::string& why) {
  if (sound < 0 || sound >= static_cast<int>(state.sounds.size())) return -1;
  // A sound wanted before the first frame looks for the device itself.
  if (wait) win32::OpenAudio();
  if (state.device == win32::Device::Waiting) return 0;
  if (state.device == win32::Device::Missing) return -1;  // said once already
  why = state.sounds[sound]->refused;
  return why.empty() ? 1 : -1;
}

void PlayOnVoice(int sound, int voice) {
  if (state.device != win32::Device::Open || sound < 0 || sound >= static_cast<int>(state.sounds.size()) || voice < 0 ||
      !state.sounds[sound]->refused.empty()) {
    return;
  }
  while (static_cast<int>(state.voices.size()) <= voice) state.voices.push_back(std::make_unique<win32::Voice>());
  win32::Voice& chosen = *state.voices[voice];
  if (chosen.sound != sound && !win32::OpenVoice(chosen, sound)) return;
  if (chosen.header.dwFlags & WHDR_INQUEUE) waveOutReset(chosen.device);  // the play before gives way
  waveOutWrite(chosen.device, &chosen.header, sizeof chosen.header);
}

bool VoicePlaying(int voice) {
  if (voice < 0 || voice >= static_cast<int>(state.voices.size())) return false;
  const win32::Voice& v = *state.voices[voice];
  return v.device && (v.header.dwFlags & WHDR_INQUEUE);
}

void ReleaseSounds() {
  for (auto& voice : state.voices) win32::CloseVoice(*voice);
  state.voices.clear();
  state.sounds.clear();
}

}  // namespace backend
