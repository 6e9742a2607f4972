// pictures_test.cpp -- loading pictures, colour-keyed blits clipped at every edge, and clearing.
#include <unistd.h>

#include <filesystem>

#include "bmp_file.h"
#include "kit_fixture.h"

namespace {

constexpr uint32_t kKey = 0x800080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

class Pictures : public HeadlessKit {
 protected:
  void SetUp() override {
    // ctest runs tests side by side: each process takes its own folder. It is the media folder, so that
    // what is wrong with a picture in it is said.
    folder_ = std::filesystem::temp_directory_path() / ("zorb_pictures_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    kit::SetMediaRoot(folder_.string());
    HeadlessKit::SetUp();
    SetTransColor(128, 0, 128);
  }
  void TearDown() override {
    HeadlessKit::TearDown();
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const char* name) { return (folder_ / name).string(); }

  // A 4 x 4 picture: red, with a transparent top-left pixel and a blue bottom-right one.
  int LoadSquare() {
    std::vector<uint32_t> pixels(16, kRed);
    pixels[0] = kKey;
    pixels[15] = kBlue;
    WriteBmp(Path("square.bmp"), 4, 4, pixels);
    return LoadGraph(Path("square.bmp").c_str(), 0);
  }

  std::filesystem::path folder_;
};

TEST_F(Pictures, ColourKeyLeavesTheBackgroundWhenTransFlagIsOne) {
  int handle = LoadSquare();
  ASSERT_GT(handle, 0);
  DrawGraph(10, 20, handle, 1);
  EXPECT_EQ(PixelAt(10, 20), 0u);
  EXPECT_EQ(PixelAt(11, 20), kRed);
  EXPECT_EQ(PixelAt(13, 23), kBlue);
  EXPECT_EQ(CountColor(10, 20, 4, 4, kRed), 14);
  DrawGraph(10, 20, handle, 0);
  EXPECT_EQ(PixelAt(10, 20), kKey);
}

struct ClipCase {
  const char* name;
  int x, y;
  int visibleRed;  // of the 14 red pixels, how many land in the window
};

class Clipping : public Pictures, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, DrawsOnlyWhatLiesInTheWindow) {
  int handle = LoadSquare();
  EXPECT_EQ(DrawGraph(GetParam().x, GetParam().y, handle, 1), 0);
  EXPECT_EQ(CountColor(0, 0, kit::kScreenWidth, kit::kScreenHeight, kRed), GetParam().visibleRed);
}

INSTANTIATE_TEST_SUITE_P(Edges, Clipping,
                         ::testing::Values(ClipCase{"Inside", 100, 100, 14}, ClipCase{"LeftEdge", -2, 100, 7},
                                           ClipCase{"RightEdge", 638, 100, 7}, ClipCase{"TopEdge", 100, -2, 7},
                                           ClipCase{"BottomEdge", 100, 478, 7}, ClipCase{"TopLeftCorner", -3, -3, 0},
                                           ClipCase{"BottomRightCorner", 639, 479, 0},
                                           ClipCase{"WhollyRight", 640, 100, 0}, ClipCase{"WhollyBelow", 100, 480, 0},
                                           ClipCase{"WhollyLeft", -4, 100, 0}, ClipCase{"WhollyAbove", 100, -4, 0},
                                           ClipCase{"FarAway", -100000, 100000, 0}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

struct LayoutCase {
  const char* name;
  int bits;
  bool topDown;
};

class Layouts : public Pictures, public ::testing::WithParamInterface<LayoutCase> {};

// A 3 x 2 picture whose rows are padded differently at each depth: every pixel lands where it belongs.
TEST_P(Layouts, EveryPixelInItsPlace) {
  const std::vector<uint32_t> pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C};
  WriteBmp(Path("layout.bmp"), 3, 2, pixels, GetParam().bits, GetParam().topDown);
  int handle = LoadGraph(Path("layout.bmp").c_str(), 0);
  ASSERT_GT(handle, 0);
  DrawGraph(10, 10, handle, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(10 + x, 10 + y), pixels[y * 3 + x]) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Layouts,
                         ::testing::Values(LayoutCase{"BottomUp24", 24, false}, LayoutCase{"TopDown24", 24, true},
                                           LayoutCase{"BottomUp32", 32, false}, LayoutCase{"TopDown32", 32, true}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(Pictures, ClearDrawScreenMakesEverythingBlack) {
  DrawGraph(0, 0, LoadSquare(), 0);
  ClearDrawScreen();
  EXPECT_EQ(CountColor(0, 0, kit::kScreenWidth, kit::kScreenHeight, 0), kit::kScreenWidth * kit::kScreenHeight);
}

TEST_F(Pictures, ScreenFlipKeepsTheBackBuffer) {
  DrawGraph(0, 0, LoadSquare(), 0);
  ScreenFlip();
  EXPECT_EQ(PixelAt(1, 1), kRed);
}

std::string BmpHeader(int32_t width, int32_t height, int bitsPerPixel) {
  std::string h(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  h[26] = 1;
  h[28] = static_cast<char>(bitsPerPixel);
  return h;
}

// An 8-bit picture whose pixels are run-length coded, which the decoder does not take.
std::string RunLengthCoded() {
  std::string bmp = BmpHeader(2, 2, 8);
  bmp[10] = static_cast<char>(54 + 8);  // pixels after a palette of two colours
  bmp[30] = 1;                          // BI_RLE8
  bmp += std::string("\x00\x00\xff\x00\xff\xff\xff\x00", 8);
  return bmp + std::string("\x02\x01\x00\x00\x02\x00\x00\x01", 8);
}

// A well-formed 1-bit picture: a small file that would decode to width * height * 7 bytes.
std::string OneBitPicture(int width, int height) {
  std::string bmp = BmpHeader(width, height, 1);
  bmp[10] = static_cast<char>(54 + 8);
  bmp += std::string("\x00\x00\x00\x00\xff\xff\xff\x00", 8);
  const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
  return bmp + std::string(rowBytes * height, '\x55');
}

// A bad picture draws nothing, and a player who reskinned the game learns which file and why, on one line:
// when it is loaded, or, for what only decoding finds, when it is first drawn.
struct BadPicture {
  const char* name;
  std::string bytes;
  const char* when;  // "load" or "draw"
  const char* reason;
};

class BadPictures : public Pictures, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, DrawNothingAndSayWhyOnce) {
  WriteBytes(Path("skin.bmp"), GetParam().bytes);
  ::testing::internal::CaptureStderr();
  const int handle = LoadGraph(Path("skin.bmp").c_str(), 0);
  EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1);
  EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("zorb: cannot ") + GetParam().when + " picture " +
                                                          kit::MapPath(Path("skin.bmp").c_str()) + ": " +
                                                          GetParam().reason + "\n");
  if (std::string(GetParam().when) == "load") {
    EXPECT_EQ(handle, -1);
  }
  EXPECT_EQ(CountColor(0, 0, kit::kScreenWidth, kit::kScreenHeight, 0), kit::kScreenWidth * kit::kScreenHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictures,
    ::testing::Values(
        BadPicture{"Empty", "", "load", "the file is empty"},
        BadPicture{"NotABmp", "GIF89a and then some bytes", "load", "not a BMP picture"},
        BadPicture{"Truncated", BmpHeader(32, 32, 24) + std::string(100, '\x7f'), "load", "the file is truncated"},
        BadPicture{"CutInItsHeader", BmpHeader(1024, 2323, 8).substr(0, 34), "load", "the file is truncated"},
        BadPicture{"UnknownCompressionAndNoRows",
                   [] {
                     std::string bmp = BmpHeader(2304, 1792, 1);
                     bmp[33] = '\x80';
                     return bmp + std::string(36, '\0');
                   }(),
                   "load", "the file is truncated"},
        // A header claiming 100000 x 100000 is refused before a pixel is allocated, coded or not.
        BadPicture{"AbsurdDimensions", BmpHeader(100000, 100000, 24) + std::string(64, '\0'), "load",
                   "the picture is too large (100000 x 100000 pixels; at most 4194304)"},
        BadPicture{"AbsurdDimensionsRunLengthCoded",
                   [] {
                     std::string bmp = BmpHeader(100000, 100000, 8);
                     bmp[30] = 1;
                     return bmp + std::string(64, '\0');
                   }(),
                   "load", "not a picture the game can read (BMP RLE)"},
        BadPicture{"HeaderSizesNearTwoToThe31", BmpHeader(INT32_MIN, INT32_MAX, 24) + std::string(64, '\0'), "load",
                   "the picture is too large (2147483648 x 2147483647 pixels; at most 4194304)"},
        BadPicture{"OversizedOneBit", OneBitPicture(3000, 3000), "load",
                   "the picture is too large (3000 x 3000 pixels; at most 4194304)"},
        BadPicture{"TallerThanTheDecoderTakes", OneBitPicture(1, 10000), "load",
                   "the picture is too large (1 x 10000 pixels; at most 8192 a side)"},
        BadPicture{"NoPixels", BmpHeader(0, 0, 24) + std::string(64, '\x80'), "load", "the picture has no pixels"},
        BadPicture{"RunLengthCoded", RunLengthCoded(), "load", "not a picture the game can read (BMP RLE)"},
        BadPicture{"UnknownBitDepth", BmpHeader(4, 4, 7) + std::string(64, '\0'), "draw",
                   "not a picture the game can read (invalid)"},
        BadPicture{"BitDepth64", BmpHeader(4, 4, 64) + std::string(128, '\0'), "draw",
                   "not a picture the game can read (bad masks)"}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

// Loading reads a picture's headers and closes its file (on Windows an open file could be neither replaced
// nor removed); the pixels are read from the file when the picture is first drawn.
struct FileChange {
  const char* name;
  void (*change)(const std::filesystem::path& square);
  uint32_t drawn;       // the colour the picture's middle then shows; 0 for nothing drawn
  const char* message;  // what is said at the first draw, "" for nothing
};

class FileChanges : public Pictures, public ::testing::WithParamInterface<FileChange> {};

TEST_P(FileChanges, AfterLoadingAreSeenAtTheFirstDraw) {
  const int handle = LoadSquare();
  ASSERT_GT(handle, 0);
  GetParam().change(folder_ / "square.bmp");
  ::testing::internal::CaptureStderr();
  DrawGraph(0, 0, handle, 1);
  DrawGraph(0, 0, handle, 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(PixelAt(1, 1), GetParam().drawn);
  EXPECT_EQ(said, *GetParam().message ? "zorb: cannot draw picture " + kit::MapPath(Path("square.bmp").c_str()) + ": " +
                                            GetParam().message + "\n"
                                      : "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileChanges,
    ::testing::Values(FileChange{"Unchanged", [](const std::filesystem::path&) {}, kRed, ""},
                      FileChange{"ReplacedBySameSize",
                                 [](const std::filesystem::path& square) {
                                   WriteBmp(square.string() + ".new", 4, 4, std::vector<uint32_t>(16, kBlue));
                                   std::filesystem::rename(square.string() + ".new", square);
                                 },
                                 kBlue, ""},
                      FileChange{"ReplacedByAnotherSize",
                                 [](const std::filesystem::path& square) {
                                   WriteBmp(square.string(), 8, 8, std::vector<uint32_t>(64, kBlue));
                                 },
                                 0, "the file changed since the game loaded it"},
                      FileChange{"Removed",
                                 [](const std::filesystem::path& square) { std::filesystem::remove(square); }, 0,
                                 "no such file"}),
    [](const ::testing::TestParamInfo<FileChange>& info) { return std::string(info.param.name); });

TEST_F(Pictures, MissingFileGivesAHandleThatDrawsNothing) {
  int handle = LoadGraph(Path("missing.bmp").c_str(), 0);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1);
}

// The old OS/2 header of 12 bytes, with 16-bit sizes, is no truncated one.
TEST_F(Pictures, CoreHeaderPictureLoads) {
  std::string bmp = "BM" + std::string(12, '\0') + std::string("\x0c\0\0\0\x02\0\x01\0\x01\0\x18\0", 12);
  bmp[10] = 26;
  bmp += std::string("\x00\x00\xff\xff\x00\x00\0\0", 8);  // red, blue, padding
  WriteBytes(Path("core.bmp"), bmp);
  const int handle = LoadGraph(Path("core.bmp").c_str(), 0);
  ASSERT_GT(handle, 0);
  DrawGraph(0, 0, handle, 0);
  EXPECT_EQ(PixelAt(0, 0), kRed);
  EXPECT_EQ(PixelAt(1, 0), kBlue);
}

TEST_F(Pictures, LargestPictureAllowedStillLoads) {
  WriteBytes(Path("wide.bmp"), OneBitPicture(4096, 1024));
  EXPECT_GT(LoadGraph(Path("wide.bmp").c_str(), 0), 0);
}

}  // namespace
