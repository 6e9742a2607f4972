// media_sound_icon_test.cpp -- the explosion loads with SDL_mixer as the game loads it and sounds like a
// short bang; the icons are what the window and the desktops expect.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Source(const std::string& relative) { return std::string(ZORB_SOURCE_DIR) + "/" + relative; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

TEST(ExplosionSound, LoadsWithSdlMixerAndIsAShortBang) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Chunk* chunk = Mix_LoadWAV(Source("media/bakuhatu.mp3").c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  ASSERT_EQ(format, AUDIO_S16SYS);
  const size_t samples = chunk->alen / 2;
  const double seconds = static_cast<double>(samples) / channels / frequency;
  EXPECT_GE(seconds, 0.5);
  EXPECT_LE(seconds, 1.0);
  // Loud at the start, quiet at the end: a bang that dies away, not a hum or silence.
  const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
  auto peak = [&](size_t from, size_t to) {
    int most = 0;
    for (size_t i = from; i < to; ++i) most = std::max(most, std::abs(static_cast<int>(pcm[i])));
    return most;
  };
  const size_t tenth = samples / 10;
  EXPECT_GT(peak(0, 2 * tenth), 20000);
  EXPECT_LT(peak(9 * tenth, samples), peak(0, 2 * tenth) / 8);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_Quit();
}

struct IconCase {
  const char* file;
  int size;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.file; }

class WindowIcon : public ::testing::TestWithParam<IconCase> {};

// The build embeds res/zorb-32.bmp and loads it with SDL_LoadBMP_RW, keying out (128, 0, 128).
TEST_P(WindowIcon, IsA16ColourBmpThatSdlLoadsWithTransparentCorners) {
  const IconCase& c = GetParam();
  const std::vector<uint8_t> b = ReadBytes(Source(c.file));
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(Le(b, 28, 2), 4u) << "bits per pixel";
  SDL_Surface* bmp = SDL_LoadBMP(Source(c.file).c_str());
  ASSERT_NE(bmp, nullptr) << SDL_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(bmp);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, c.size);
  EXPECT_EQ(argb->h, c.size);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(at(0, 0), 0x800080u);
  EXPECT_EQ(at(c.size - 1, c.size - 1), 0x800080u);
  EXPECT_NE(at(c.size / 3, c.size / 2), 0x800080u) << "the hero's body";
  SDL_FreeSurface(argb);
}

INSTANTIATE_TEST_SUITE_P(Res, WindowIcon,
                         ::testing::Values(IconCase{"res/zorb-16.bmp", 16}, IconCase{"res/zorb-32.bmp", 32}));

TEST(DesktopIcons, IcoHoldsBothSizesIn16Colours) {
  const std::vector<uint8_t> b = ReadBytes(Source("res/zorb.ico"));
  ASSERT_GE(b.size(), 6u + 32u);
  EXPECT_EQ(Le(b, 0, 2), 0u);
  EXPECT_EQ(Le(b, 2, 2), 1u) << "an icon";
  ASSERT_EQ(Le(b, 4, 2), 2u);
  for (int i = 0; i < 2; ++i) {
    const size_t entry = 6 + 16 * i;
    const int size = i == 0 ? 16 : 32;
    EXPECT_EQ(b[entry], size);
    EXPECT_EQ(b[entry + 1], size);
    EXPECT_EQ(Le(b, entry + 6, 2), 4u) << "bits per pixel";
    const uint32_t bytes = Le(b, entry + 8, 4), offset = Le(b, entry + 12, 4);
    ASSERT_LE(offset + bytes, b.size());
    EXPECT_EQ(Le(b, offset + 4, 4), static_cast<uint32_t>(size));
    EXPECT_EQ(Le(b, offset + 8, 4), static_cast<uint32_t>(2 * size)) << "picture and mask";
    // 40-byte header, 16 colours, 4-bit rows and 1-bit mask rows, each padded to four bytes.
    EXPECT_EQ(bytes, 40u + 64u + size * ((size * 4 + 31) / 32 * 4) + size * ((size + 31) / 32 * 4));
  }
}

// The desktop's icon theme takes each size from a folder of its own: a picture of another size is misdrawn.
class DesktopPng : public ::testing::TestWithParam<uint32_t> {};

TEST_P(DesktopPng, IsAnRgbaPictureOfItsSize) {
  const uint32_t size = GetParam();
  const std::vector<uint8_t> b = ReadBytes(Source("res/icons/zorb-" + std::to_string(size) + ".png"));
  ASSERT_GE(b.size(), 33u);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
  auto be32 = [&](size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (b[at + 2] << 8) | b[at + 3];
  };
  EXPECT_EQ(be32(16), size);
  EXPECT_EQ(be32(20), size);
  EXPECT_EQ(b[25], 6) << "colour type RGBA";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopPng, ::testing::Values(16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u));

}  // namespace
