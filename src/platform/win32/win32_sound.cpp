// win32_sound.cpp -- sounds on waveOut: each sound decoded once to PCM, played on one of its own few
// voices (a waveOut device each, which Windows mixes); a new play takes a free voice, or the one that
// started first, always from the sound's beginning.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/mp3_decoder.h"
#include "platform/win32/win32_internal.h"

namespace win32 {
namespace {

constexpr long long kMaxSoundFileBytes = 32LL * 1024 * 1024;

struct Voice {
  HWAVEOUT device = nullptr;
  WAVEHDR header{};
  uint64_t startedAt = 0;  // 0: never started
};

struct Sound {
  Pcm pcm;
  std::vector<Voice> voices;
};

bool audioOpen = false;
std::vector<std::unique_ptr<Sound>> sounds;  // the PCM must stay where the voices' headers point
uint64_t plays = 0;

void CloseVoices(Sound& sound) {
  for (Voice& voice : sound.voices) {
    waveOutReset(voice.device);
    waveOutUnprepareHeader(voice.device, &voice.header, sizeof voice.header);
    waveOutClose(voice.device);
  }
  sound.voices.clear();
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = "cannot open it";
    return false;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool read = false;
  if (size < 0) {
    why = "cannot read it";
  } else if (size > kMaxSoundFileBytes) {
    why = "the file is too large";
  } else {
    bytes.resize(static_cast<size_t>(size));
    std::rewind(file);
    read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!read) why = "cannot read it";
  }
  std::fclose(file);
  return read;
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

int LoadSound(const std::string& path, int voices, std::string& why) {
  if (!win32::audioOpen) return -1;  // already reported once
  std::vector<uint8_t> bytes;
  if (!win32::ReadFile(path, bytes, why)) return -1;
  auto sound = std::make_unique<win32::Sound>();
  if (!win32::DecodeMp3(bytes, sound->pcm, why)) return -1;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(sound->pcm.channels);
  format.nSamplesPerSec = static_cast<DWORD>(sound->pcm.sampleRate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  // The headers are prepared where they stay: the voices are never moved once made.
  sound->voices.reserve(static_cast<size_t>(voices));
  for (int v = 0; v < voices; ++v) {
    win32::Voice& voice = sound->voices.emplace_back();
    MMRESULT result = waveOutOpen(&voice.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR) {
      voice.header.lpData = reinterpret_cast<LPSTR>(sound->pcm.samples.data());
      voice.header.dwBufferLength = static_cast<DWORD>(sound->pcm.samples.size() * sizeof(int16_t));
      result = waveOutPrepareHeader(voice.device, &voice.header, sizeof voice.header);
      if (result != MMSYSERR_NOERROR) waveOutClose(voice.device);
    }
    if (result != MMSYSERR_NOERROR) {
      sound->voices.pop_back();
      win32::CloseVoices(*sound);
      why = "the audio device refuses it (waveOut error " + std::to_string(result) + ")";
      return -1;
    }
  }
  win32::sounds.push_back(std::move(sound));
  return static_cast<int>(win32::sounds.size()) - 1;
}

void PlaySound(int handle) {
  if (!win32::audioOpen || handle < 0 || handle >= static_cast<int>(win32::sounds.size())) return;
  std::vector<win32::Voice>& voices = win32::sounds[handle]->voices;
  if (voices.empty()) return;
  size_t chosen = 0;
  for (size_t v = 0; v < voices.size(); ++v) {
    if (!(voices[v].header.dwFlags & WHDR_INQUEUE)) {
      chosen = v;
      break;
    }
    if (voices[v].startedAt < voices[chosen].startedAt) chosen = v;
  }
  win32::Voice& voice = voices[chosen];
  if (voice.header.dwFlags & WHDR_INQUEUE) waveOutReset(voice.device);  // the oldest play gives way
  voice.startedAt = ++win32::plays;
  waveOutWrite(voice.device, &voice.header, sizeof voice.header);
}

void ReleaseSounds() {
  for (auto& sound : win32::sounds) win32::CloseVoices(*sound);
  win32::sounds.clear();
}

}  // namespace backend
