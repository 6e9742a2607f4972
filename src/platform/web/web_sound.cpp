// web_sound.cpp -- sounds in a browser: the file's bytes go to WebAudio, which decodes them and plays
// each start on a voice of its own.
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/web/web_js.h"

namespace backend {

int LoadSound(const std::string& path, int voices, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = "cannot open it";
    return -1;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(file);
  if (bytes.empty()) {
    why = "the file is empty";
    return -1;
  }
  // The browser decodes in the background; a sound it cannot decode plays nothing, and says so once.
  return zorb_web_sound_load(bytes.data(), static_cast<int>(bytes.size()), voices);
}

void PlaySound(int handle) { zorb_web_sound_play(handle); }
void ReleaseSounds() { zorb_web_sound_release(); }

}  // namespace backend
