// sound.cpp -- LoadSoundMem and PlaySoundMem, handed to the backend's mixer.
#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/kit.h"

int LoadSoundMem(const char* path, int bufferNum, int /*unionHandle*/) {
  std::string mapped = kit::MapPath(path);
  std::string why;
  int handle = backend::LoadSound(mapped, bufferNum < 1 ? 1 : bufferNum, why);
  if (handle < 0 && !why.empty() && kit::MediaFolderFound()) kit::Complain("cannot load sound " + mapped + ": " + why);
  return handle;
}

int PlaySoundMem(int soundHandle, int /*playType*/, int /*topPositionFlag*/) {
  if (soundHandle < 0) return -1;
  backend::PlaySound(soundHandle);
  return 0;
}
