// win32_sound.cpp -- sounds on waveOut, driven from a sound thread of the backend's own: each sound decoded
// once to PCM; each voice a waveOut device of its own (Windows mixes them), opened for the sound it plays.
//
// Every waveOut call is made on the sound thread, so that a driver stuck in one (a device being unplugged,
// a busy audio service) never holds the game: the game thread only queues plays and knows how long each
// lasts. Closing waits a short while for the thread and leaves it to a driver that does not return.
// waveOut rather than WASAPI: it is on every Windows with winmm alone, needs no COM, opens a device in
// the format of each sound, and its latency, some tens of milliseconds, is nothing for sound effects.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/device_retry.h"
#include "platform/messages.h"
#include "platform/win32/sound/mp3_decoder.h"
#include "platform/win32/win32_internal.h"

namespace win32 {
namespace {

// Closing waits this long for the sound thread: well inside the time a player notices.
constexpr DWORD kCloseWaitMillis = 150;
// The sound thread wakes at least this often, to look again for a missing device.
constexpr DWORD kWakeMillis = 500;

struct Play {
  std::shared_ptr<const Pcm> pcm;
  int voice = 0;
};

// What the game thread and the sound thread share. Owned by both, so that a thread left in a stuck driver
// call still finds it, and the samples it plays, when the call returns.
struct Shared {
  std::mutex mutex;
  std::vector<Play> plays;  // queued for the sound thread, in order
  bool stopAll = false;     // the voices are to stop and forget their sounds before the plays queued
  bool quit = false;
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ~Shared() { CloseHandle(wake); }
};

// A voice of the sound thread: a device opened for the format of the sound it last played.
struct Voice {
  HWAVEOUT device = nullptr;
  WAVEHDR header{};
  std::shared_ptr<const Pcm> pcm;  // kept while the device may read it
};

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

// The sound thread: it alone calls waveOut.
class SoundThread {
 public:
  explicit SoundThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  void Run() {
    LookForDevice();
    for (;;) {
      WaitForSingleObject(shared_->wake, kWakeMillis);
      std::vector<Play> plays;
      bool stopAll = false;
      {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->quit) break;
        plays.swap(shared_->plays);
        stopAll = shared_->stopAll;
        shared_->stopAll = false;
      }
      if (stopAll) CloseVoices();
      if (!present_ && retry_.Due(backend::NowMicros())) LookForDevice();
      for (const Play& play : plays) {
        if (present_) Start(play);
      }
    }
    CloseVoices();
  }

 private:
  void LookForDevice() {
    present_ = waveOutGetNumDevs() > 0;
    if (present_) return;
    retry_.Failed(backend::NowMicros());
    messages::Say(messages::Kind::kNoSound, "no audio device; the game plays silently until one is found");
  }

  void Lost(const char* call, MMRESULT result) {
    CloseVoices();
    present_ = false;
    retry_.Failed(backend::NowMicros());
    messages::Say(messages::Kind::kNoSound,
                  messages::Formatted("the audio device failed (%s: waveOut error %u); the game plays without sound "
                                      "until it works again",
                                      call, result));
  }

  static void Close(Voice& voice) {
    if (voice.device) {
      waveOutReset(voice.device);
      waveOutUnprepareHeader(voice.device, &voice.header, sizeof voice.header);
      waveOutClose(voice.device);
    }
    voice = Voice{};
  }

  void CloseVoices() {
    for (Voice& voice : voices_) Close(voice);
    voices_.clear();
  }

  // Opens the voice's device for the sound's format, with its samples prepared to play.
  MMRESULT Open(Voice& voice, const std::shared_ptr<const Pcm>& pcm) {
    Close(voice);
    const WAVEFORMATEX format = FormatOf(*pcm);
    MMRESULT result = waveOutOpen(&voice.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
      voice = Voice{};
      return result;
    }
    voice.header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(pcm->samples.data()));
    voice.header.dwBufferLength = static_cast<DWORD>(pcm->samples.size() * sizeof(int16_t));
    result = waveOutPrepareHeader(voice.device, &voice.header, sizeof voice.header);
    if (result != MMSYSERR_NOERROR) {
      waveOutClose(voice.device);
      voice = Voice{};
      return result;
    }
    voice.pcm = pcm;
    return MMSYSERR_NOERROR;
  }

  void Start(const Play& play) {
    if (static_cast<int>(voices_.size()) <= play.voice) voices_.resize(static_cast<size_t>(play.voice) + 1);
    Voice& voice = voices_[play.voice];
    if (voice.pcm != play.pcm) {
      const MMRESULT result = Open(voice, play.pcm);
      if (result == WAVERR_BADFORMAT) {
        Refused(*play.pcm);
        return;
      }
      if (result != MMSYSERR_NOERROR) return Lost("waveOutOpen", result);
    }
    if (voice.header.dwFlags & WHDR_INQUEUE) waveOutReset(voice.device);  // the play before gives way
    const MMRESULT result = waveOutWrite(voice.device, &voice.header, sizeof voice.header);
    if (result != MMSYSERR_NOERROR) Lost("waveOutWrite", result);
  }

  static void Refused(const Pcm& pcm) {
    messages::Say(messages::Kind::kSoundFormat,
                  messages::Formatted("the audio device refuses a sound of %d Hz and %d channels; it is not heard",
                                      pcm.sampleRate, pcm.channels),
                  messages::Formatted("%d %d", pcm.sampleRate, pcm.channels));
  }

  std::shared_ptr<Shared> shared_;
  std::vector<Voice> voices_;
  bool present_ = false;
  kit::DeviceRetry retry_;
};

DWORD WINAPI RunSoundThread(void* parameter) {
  std::unique_ptr<std::shared_ptr<Shared>> shared(static_cast<std::shared_ptr<Shared>*>(parameter));
  SoundThread(*shared).Run();
  return 0;
}

struct Sound {
  std::shared_ptr<const Pcm> pcm;
  int64_t micros = 0;  // how long it plays
};

// Everything the game thread's half holds, with one reset when it closes.
struct State {
  std::vector<Sound> sounds;
  std::vector<int64_t> voiceEnds;  // by the clock: when each voice's last play ends
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  HANDLE thread = nullptr;
};
State state;

void Queue(const Play& play, bool stopAll) {
  {
    std::lock_guard<std::mutex> lock(state.shared->mutex);
    if (stopAll) {
      state.shared->plays.clear();
      state.shared->stopAll = true;
    }
    if (play.pcm) state.shared->plays.push_back(play);
  }
  SetEvent(state.shared->wake);
}

}  // namespace

void OpenAudio() {
  if (state.thread) return;
  auto* shared = new std::shared_ptr<Shared>(state.shared);
  state.thread = CreateThread(nullptr, 0, RunSoundThread, shared, 0, nullptr);
  if (!state.thread) {
    delete shared;
    messages::Say("cannot start the sound thread (" + windows_api::ErrorText(GetLastError()) +
                  "); the game plays without sound");
  }
}

void CloseAudio() {
  backend::ReleaseSounds();
  if (state.thread) {
    {
      std::lock_guard<std::mutex> lock(state.shared->mutex);
      state.shared->quit = true;
    }
    SetEvent(state.shared->wake);
    if (WaitForSingleObject(state.thread, kCloseWaitMillis) != WAIT_OBJECT_0) {
      messages::Say("the audio driver does not answer; the game closes without waiting for it");
    }
    CloseHandle(state.thread);
  }
  state = State{};
}

}  // namespace win32

namespace backend {

using win32::state;

int DecodeSound(std::vector<uint8_t> bytes, std::string& why) {
  auto pcm = std::make_shared<win32::Pcm>();
  if (!win32::DecodeMp3(bytes, *pcm, why)) return -1;
  const int64_t frames = static_cast<int64_t>(pcm->samples.size()) / std::max(1, pcm->channels);
  const int64_t micros = frames * 1'000'000 / std::max(1, pcm->sampleRate);
  state.sounds.push_back(win32::Sound{std::move(pcm), micros});
  return static_cast<int>(state.sounds.size()) - 1;
}

// Decoded at once, and played whenever there is a device: every sound that decoded is ready.
int SoundReady(int sound, bool, std::string&) {
  return sound >= 0 && sound < static_cast<int>(state.sounds.size()) ? 1 : -1;
}

void PlayOnVoice(int sound, int voice) {
  if (sound < 0 || sound >= static_cast<int>(state.sounds.size()) || voice < 0) return;
  if (static_cast<int>(state.voiceEnds.size()) <= voice) state.voiceEnds.resize(static_cast<size_t>(voice) + 1, 0);
  state.voiceEnds[voice] = NowMicros() + state.sounds[sound].micros;
  win32::Queue(win32::Play{state.sounds[sound].pcm, voice}, false);
}

// Known from when the play was queued and how long the sound lasts, without asking the driver.
bool VoicePlaying(int voice) {
  return voice >= 0 && voice < static_cast<int>(state.voiceEnds.size()) && NowMicros() < state.voiceEnds[voice];
}

void ReleaseSounds() {
  win32::Queue(win32::Play{}, true);
  state.sounds.clear();
  state.voiceEnds.clear();
}

}  // namespace backend
