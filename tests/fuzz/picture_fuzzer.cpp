// picture_fuzzer.cpp -- libFuzzer target: any bytes as a picture file, loaded with LoadGraph and, when it
// loads, drawn with and without the colour key at places that clip it on every side.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/common/kit_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorb_fuzz::SilenceGameMessages();
  zorb_fuzz::StartKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zorb_fuzz::WriteInputFile("picture.bmp", data, size);
  const int handle = LoadGraph(path.c_str(), 0);
  if (handle == -1) {
    FUZZ_CHECK(DrawGraph(0, 0, handle, 1) == -1);
  } else {
    FUZZ_CHECK(handle > 0);
    // Loading judges the headers; the pixels are decoded at the first draw, which may still refuse them
    // (said once on stderr). Either way every draw of the handle then answers the same.
    const int first = DrawGraph(0, 0, handle, 1);
    FUZZ_CHECK(first == 0 || first == -1);
    static constexpr int kPlaces[][2] = {{0, 0}, {-7, -5}, {600, 450}, {-300, 200}, {320, -240}, {639, 479}};
    for (const auto& place : kPlaces) {
      FUZZ_CHECK(DrawGraph(place[0], place[1], handle, 1) == first);
      FUZZ_CHECK(DrawGraph(place[0], place[1], handle, 0) == first);
    }
  }
  // Every input starts from an empty picture store, as a fresh run of the game would (and a frame that
  // draws none of the pictures gone).
  kit::state.pictures.loaded.clear();
  kit::state.frame = {};
  SetTransColor(128, 0, 128);
  return 0;
}
