// win32_sound.cpp -- sounds on waveOut: each sound decoded once to PCM; each voice a waveOut device of its
// own (Windows mixes them), opened for the sound it first plays and kept for it.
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

bool audioOpen = false;
std::vector<std::unique_ptr<Pcm>> sounds;    // the PCM must stay where the voices' headers point
std::vector<std::unique_ptr<Voice>> voices;  // and so must the headers themselves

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
  const Pcm& pcm = *sounds[sound];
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
  audioOpen = waveOutGetNumDevs() > 0;
  if (!audioOpen) std::fprintf(stderr, "zorb: no audio device; the game plays without sound\n");
}

void CloseAudio() {
  backend::ReleaseSounds();
  audioOpen = false;
}

}  // namespace win32

namespace backend {

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  if (!win32::audioOpen) return -1;  // already reported once
  auto pcm = std::make_unique<win32::Pcm>();
  if (!win32::DecodeMp3(bytes, *pcm, why)) return -1;
  // Asked now rather than at the first play, so that a format the device refuses is said at loading.
  const WAVEFORMATEX format = win32::FormatOf(*pcm);
  const MMRESULT result = waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY);
  if (result != MMSYSERR_NOERROR) {
    why = "the audio device refuses it (waveOut error " + std::to_string(result) + ")";
    return -1;
  }
  win32::sounds.push_back(std::move(pcm));
  return static_cast<int>(win32::sounds.size()) - 1;
}

int SoundReady(int sound, bool, std::string&) {
  return sound >= 0 && sound < static_cast<int>(win32::sounds.size()) ? 1 : -1;
}

void PlayOnVoice(int sound, int voice) {
  if (!win32::audioOpen || sound < 0 || sound >= static_cast<int>(win32::sounds.size()) || voice < 0) return;
  while (static_cast<int>(win32::voices.size()) <= voice) win32::voices.push_back(std::make_unique<win32::Voice>());
  win32::Voice& chosen = *win32::voices[voice];
  if (chosen.sound != sound && !win32::OpenVoice(chosen, sound)) return;
  if (chosen.header.dwFlags & WHDR_INQUEUE) waveOutReset(chosen.device);  // the play before gives way
  waveOutWrite(chosen.device, &chosen.header, sizeof chosen.header);
}

bool VoicePlaying(int voice) {
  if (voice < 0 || voice >= static_cast<int>(win32::voices.size())) return false;
  const win32::Voice& v = *win32::voices[voice];
  return v.device && (v.header.dwFlags & WHDR_INQUEUE);
}

void ReleaseSounds() {
  for (auto& voice : win32::voices) win32::CloseVoice(*voice);
  win32::voices.clear();
  win32::sounds.clear();
}

}  // namespace backend
