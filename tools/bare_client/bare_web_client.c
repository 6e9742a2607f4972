// bare_web_client.c -- the floor for the page: a canvas, a 60 Hz timer on an absolute 1/60 s grid and one
// 640 x 480 putImageData a frame, built with Emscripten as the game is and measured beside it by
// tools/measure_web.mjs. Module.bare counts its presents and keeps their times, as the game's page does.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <math.h>
#include <stdint.h>

static uint32_t pixels[640 * 480];
static double epoch;
static int64_t frames;

// clang-format off
EM_JS(void, put_frame, (const uint32_t* rgba), {
  var canvas = document.getElementById('screen');
  if (!Module.bare) {
    Module.bare = {presents: 0, presentTimes: [], context: canvas.getContext('2d', {alpha: false})};
    Module.bare.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
  }
  var bare = Module.bare;
  bare.context.putImageData(bare.image, 0, 0);
  ++bare.presents;
  bare.presentTimes.push(performance.now());
  if (bare.presentTimes.length > 4096) bare.presentTimes.shift();
});
// clang-format on

static void Tick(void* unused) {
  (void)unused;
  put_frame(pixels);
  ++frames;
  const double next = epoch + (double)frames * 1000.0 / 60.0;
  const double left = next - emscripten_get_now();
  // Timers count whole milliseconds: the first one at or after the beat.
  emscripten_set_timeout(Tick, left > 0 ? ceil(left) : 0, 0);
}

int main(void) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = 0xFF000000u | (uint32_t)(y / 2) << 8 | (uint32_t)(x / 3);
  }
  epoch = emscripten_get_now();
  Tick(0);
  // The page lives on after main: the timer draws the next frames.
  return 0;
}
