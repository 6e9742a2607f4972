// fuzz_support.h -- what the fuzz targets share: the headless kit started once, the game's own messages
// kept off the fuzzer's output, inputs handed over as files, and a failed check that counts as a crash.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/messages.h"

namespace zorb_fuzz {

// The game says what a bad level or picture lacks, once per input: millions of lines that would drown
// libFuzzer's own. Its messages all pass through one sink, which is told to drop them.
inline void SilenceGameMessages() {
  messages::SetHook([](const std::string&) {});
}

// Starts the headless kit with a fixed seed and a media folder that holds nothing.
inline void StartKit() {
  kit::SetRandomSeed(1);
  kit::SetMediaRoot("/nonexistent-zorb-media");
  headless::SetScript({});
  if (DxLib_Init() != 0) std::abort();
  SetTransColor(128, 0, 128);
  SetDrawScreen(DX_SCREEN_BACK);
}

// A file of this process that holds exactly the bytes, for the kit's file-based loaders.
inline std::string WriteInputFile(const char* name, const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp");
  }();
  const std::string path = folder + "/zorb_fuzz_" + std::to_string(getpid()) + "_" + name;
  // Each name is one file, rewritten for every input and removed when the run ends.
  static std::vector<std::string> written;
  if (std::find(written.begin(), written.end(), path) == written.end()) {
    if (written.empty())
      std::atexit([] {
        for (const std::string& made : written) std::remove(made.c_str());
      });
    written.push_back(path);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

// A broken rule is a finding: libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stdout, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::fflush(stdout);                                                                \
      __builtin_trap();                                                                   \
    }                                                                                     \
  } while (0)

}  // namespace zorb_fuzz
