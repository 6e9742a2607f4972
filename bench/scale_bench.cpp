// scale_bench.cpp -- what showing a frame in a larger window costs: the whole picture scaled into a
// window at x2, x3, full HD (x2 with borders) and 4K (x4 with borders).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/common/screen_fit.h"

namespace {

void BM_ScaleFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<uint32_t> picture(screen_fit::kPictureWidth * screen_fit::kPictureHeight);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<uint32_t> window(static_cast<size_t>(width) * height);
  const screen_fit::Rect place = screen_fit::PicturePlace(width, height);
  for (auto _ : state) {
    screen_fit::ScaleRows(picture.data(), 0, screen_fit::kPictureHeight, window.data(), width * 4, place);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(place.width / screen_fit::kPictureWidth) + "x");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(place.width) * place.height * 4);
}
BENCHMARK(BM_ScaleFrame)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({1920, 1080})
    ->Args({3840, 2160});

}  // namespace
