// sound.cpp -- LoadSoundMem and PlaySoundMem: each sound's file read and judged here, and the voice of
// each play chosen here, the same on every platform; the backend only decodes and plays.
//
// A sound owns the few voices it was loaded with. A play takes a voice that is free, or else the one
// whose play started first, and always starts from the sound's beginning.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {
namespace {

// A sound effect is some kilobytes; this keeps a damaged or mistaken file from being read into memory.
constexpr size_t kMaxSoundFileBytes = 32u << 20;

// Whether a sound (perhaps decoded in the background) can play; a failure is said once.
bool Ready(Sound& sound, bool wait) {
  if (sound.ready || sound.failed) return sound.ready;
  std::string why;
  const int state = backend::SoundReady(sound.decoded, wait, why);
  sound.ready = state > 0;
  sound.failed = state < 0;
  if (sound.failed && !why.empty()) messages::Say("cannot load sound " + sound.path + ": " + why);
  return sound.ready;
}

int ChooseVoice(const Sound& sound) {
  size_t chosen = 0;
  for (size_t v = 0; v < sound.startedAt.size(); ++v) {
    if (!backend::VoicePlaying(sound.firstVoice + static_cast<int>(v))) return static_cast<int>(v);
    if (sound.startedAt[v] < sound.startedAt[chosen]) chosen = v;
  }
  return static_cast<int>(chosen);
}

}  // namespace

void SettleDecodedSounds() {
  for (Sound& sound : state.sounds.loaded) Ready(sound, false);
}

}  // namespace kit

int LoadSoundMem(const char* path, int bufferNum, int /*unionHandle*/) {
  const std::string mapped = kit::MapPath(path);
  std::vector<uint8_t> bytes;
  std::string why;
  int decoded = -1;
  if (files::ReadWhole(mapped, kit::kMaxSoundFileBytes, bytes, why))
    decoded = backend::DecodeSound(std::move(bytes), why);
  if (decoded < 0) {
    if (!why.empty() && kit::MediaFolderFound()) messages::Say("cannot load sound " + mapped + ": " + why);
    return -1;
  }
  kit::Sound sound;
  sound.path = mapped;
  sound.decoded = decoded;
  kit::State::Sounds& sounds = kit::state.sounds;
  sound.firstVoice = sounds.voicesInUse;
  sound.startedAt.assign(static_cast<size_t>(std::max(1, bufferNum)), 0);
  sounds.voicesInUse += static_cast<int>(sound.startedAt.size());
  sounds.loaded.push_back(std::move(sound));
  return static_cast<int>(sounds.loaded.size()) - 1;
}

int PlaySoundMem(int soundHandle, int /*playType*/, int /*topPositionFlag*/) {
  kit::State::Sounds& sounds = kit::state.sounds;
  if (soundHandle < 0 || soundHandle >= static_cast<int>(sounds.loaded.size())) return -1;
  kit::Sound& sound = sounds.loaded[soundHandle];
  // A play of a sound still being decoded asks the backend to start its device; a backend whose device may
  // hang answers at once rather than keep the game waiting, and such a play is skipped.
  if (!kit::Ready(sound, true)) return -1;
  const int voice = kit::ChooseVoice(sound);
  sound.startedAt[voice] = ++sounds.plays;
  backend::PlayOnVoice(sound.decoded, sound.firstVoice + voice);
  return 0;
}
