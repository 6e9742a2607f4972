// media_pictures_test.cpp -- the shipped pictures: their format and size, the colour key, the hero and
// enemy geometry against the game's wall and touch tests, and dark room under the game's red texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/stb_image_config.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Opaque(int x, int y) const { return At(x, y) != kKey; }
  static constexpr uint32_t kKey = 0x800080;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

Picture Load(const std::string& name) {
  Picture p;
  const std::vector<uint8_t> bytes = ReadBytes(std::string(ZORB_SOURCE_DIR) + "/media/" + name);
  if (bytes.size() < 54) {
    ADD_FAILURE() << name << " is missing or too short";
    return p;
  }
  int channels = 0;
  unsigned char* rgb =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 3);
  if (!rgb) {
    ADD_FAILURE() << name << " does not decode";
    return p;
  }
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    p.pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  stbi_image_free(rgb);
  return p;
}

struct PictureCase {
  const char* file;
  int width;
  int height;
};

const PictureCase kPictures[] = {
    {"I-5-1.bmp", 32, 32},       {"I-5-1-0.bmp", 32, 32},   {"I-5-2.bmp", 32, 32},    {"I-5-2-0.bmp", 32, 32},
    {"I-5-3.bmp", 32, 32},       {"I-5-4-0.bmp", 32, 32},   {"I-5-4.bmp", 32, 32},    {"I-5-3-0.bmp", 32, 32},
    {"tama.bmp", 8, 8},          {"kagikabe.bmp", 32, 32},  {"key.bmp", 32, 32},      {"kesu.bmp", 32, 32},
    {"hosi.bmp", 32, 32},        {"zorb1.bmp", 32, 32},     {"zorb2.bmp", 32, 32},    {"zorb3.bmp", 32, 32},
    {"I-1-1hidari.bmp", 32, 32}, {"taitoru.bmp", 640, 480}, {"dokann.bmp", 32, 32},   {"renga.bmp", 32, 32},
    {"clear.bmp", 640, 480},     {"over.bmp", 640, 480},    {"haikei.bmp", 500, 420}, {"tekikun.bmp", 32, 32},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class ShippedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShippedPicture, IsAnUncompressed24BitBmpOfItsSize) {
  const PictureCase& c = GetParam();
  const std::vector<uint8_t> b = ReadBytes(std::string(ZORB_SOURCE_DIR) + "/media/" + c.file);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le(b, 2, 4), b.size()) << "file size field";
  EXPECT_EQ(Le(b, 28, 2), 24u) << "bits per pixel";
  EXPECT_EQ(Le(b, 30, 4), 0u) << "BI_RGB";
  const Picture p = Load(c.file);
  EXPECT_EQ(p.width, c.width);
  EXPECT_EQ(p.height, c.height);
}

// A colour a shade away from the key would be drawn as a purple fringe: the key must be exact.
TEST_P(ShippedPicture, HasNoColourNearTheKeyButTheKeyItself) {
  const Picture p = Load(GetParam().file);
  for (uint32_t c : p.pixels) {
    if (c == Picture::kKey) continue;
    const int dr = static_cast<int>(c >> 16) - 128, dg = static_cast<int>((c >> 8) & 0xFF),
              db = static_cast<int>(c & 0xFF) - 128;
    ASSERT_GT(dr * dr + dg * dg + db * db, 3 * 24 * 24) << std::hex << "colour " << c << " in " << GetParam().file;
  }
}

INSTANTIATE_TEST_SUITE_P(Media, ShippedPicture, ::testing::ValuesIn(kPictures), [](const auto& info) {
  std::string name = info.param.file;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// Hero files by facing, as the game loads them (frame 1 of up and of down come from each other's name).
struct HeroCase {
  const char* file;
  char facing;  // l r u d
  bool open;
};

const HeroCase kHeroes[] = {
    {"I-5-1.bmp", 'l', true}, {"I-5-1-0.bmp", 'l', false}, {"I-5-2.bmp", 'r', true}, {"I-5-2-0.bmp", 'r', false},
    {"I-5-3.bmp", 'u', true}, {"I-5-4-0.bmp", 'u', false}, {"I-5-4.bmp", 'd', true}, {"I-5-3-0.bmp", 'd', false},
};

void PrintTo(const HeroCase& c, std::ostream* os) { *os << c.file; }

class HeroPicture : public ::testing::TestWithParam<HeroCase> {};

// The game lets the hero move in 4-px steps until its wall square (x + 6 ... x + 26) would enter a wall,
// so beside a wall the picture stops 4 px short of the wall's cell on either side: drawn within pixels
// 4 to 27 the hero meets the wall without sinking into it.
TEST_P(HeroPicture, StaysWithinThePixelsThatNeverOverlapAWall) {
  const Picture p = Load(GetParam().file);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.Opaque(x, y)) {
        EXPECT_TRUE(x >= 4 && x <= 27 && y >= 4 && y <= 27) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// ... and reaches those bounds on its back, so that against a wall it looks in touch, not a gap away.
TEST_P(HeroPicture, FillsItsSquareOnTheSidesAwayFromTheMouth) {
  const HeroCase& c = GetParam();
  const Picture p = Load(c.file);
  auto rowOpaque = [&](int y) {
    for (int x = 0; x < 32; ++x) {
      if (p.Opaque(x, y)) return true;
    }
    return false;
  };
  auto columnOpaque = [&](int x) {
    for (int y = 0; y < 32; ++y) {
      if (p.Opaque(x, y)) return true;
    }
    return false;
  };
  if (c.facing != 'l' || !c.open) {
    EXPECT_TRUE(columnOpaque(4));
  }
  if (c.facing != 'r' || !c.open) {
    EXPECT_TRUE(columnOpaque(27));
  }
  if (c.facing != 'u' || !c.open) {
    EXPECT_TRUE(rowOpaque(4));
  }
  if (c.facing != 'd' || !c.open) {
    EXPECT_TRUE(rowOpaque(27));
  }
}

// The mouth (the open wedge, or the dark slit of the closed frame) is on the side the hero moves to.
TEST_P(HeroPicture, MouthFacesTheWayItMoves) {
  const HeroCase& c = GetParam();
  const Picture p = Load(c.file);
  // A "mouth pixel" on the axis of facing: see-through (open) or dark (closed) inside the body disc.
  auto mouthAt = [&](int x, int y) {
    const uint32_t v = p.At(x, y);
    const int lum = static_cast<int>((v >> 16) + ((v >> 8) & 0xFF) + (v & 0xFF));
    return c.open ? !p.Opaque(x, y) : (p.Opaque(x, y) && lum < 150);
  };
  int ahead = 0, behind = 0;
  for (int d = 3; d <= 10; ++d) {
    for (int across : {15, 16}) {
      int ax = 0, ay = 0, bx = 0, by = 0;
      switch (c.facing) {
        case 'l':
          ax = 15 - d, ay = across, bx = 16 + d, by = across;
          break;
        case 'r':
          ax = 16 + d, ay = across, bx = 15 - d, by = across;
          break;
        case 'u':
          ax = across, ay = 15 - d, bx = across, by = 16 + d;
          break;
        case 'd':
          ax = across, ay = 16 + d, bx = across, by = 15 - d;
          break;
      }
      ahead += mouthAt(ax, ay);
      behind += mouthAt(bx, by);
    }
  }
  EXPECT_GE(ahead, 8) << c.file;
  EXPECT_EQ(behind, 0) << c.file;
}

// The explosion is drawn over the hero when an enemy touches it: the hero must vanish under it.
TEST_P(HeroPicture, IsHiddenByTheExplosion) {
  const Picture hero = Load(GetParam().file);
  const Picture blast = Load("dokann.bmp");
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (hero.Opaque(x, y)) {
        EXPECT_TRUE(blast.Opaque(x, y)) << "(" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Media, HeroPicture, ::testing::ValuesIn(kHeroes), [](const auto& info) {
  std::string name = info.param.file;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// The start animation draws the trail over each place the hero has left, without clearing the screen in
// between: the trail must hide the hero there, or a row of heroes stays behind.
TEST(StartAnimation, TrailHidesTheHeroItFollows) {
  const Picture trail = Load("zorb3.bmp");
  for (const char* file : {"zorb1.bmp", "zorb2.bmp"}) {
    const Picture hero = Load(file);
    for (int y = 0; y < hero.height; ++y) {
      for (int x = 0; x < hero.width; ++x) {
        if (hero.Opaque(x, y)) {
          EXPECT_TRUE(x < trail.width && y < trail.height && trail.Opaque(x, y))
              << file << " (" << x << ", " << y << ")";
        }
      }
    }
  }
}

// An enemy's wall square spans x + 2 ... x + 30; drawn inside it, it never visibly enters a wall.
TEST(EnemyPictures, StayWithinTheirWallSquare) {
  for (const char* file : {"I-1-1hidari.bmp", "tekikun.bmp"}) {
    const Picture p = Load(file);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.Opaque(x, y)) {
          EXPECT_TRUE(x >= 1 && x <= 30 && y >= 1 && y <= 30) << file << " (" << x << ", " << y << ")";
        }
      }
    }
  }
}

// Contrast of pure red against a colour, by relative luminance (the WCAG formula, with the sRGB curve
// approximated by a square, which is close enough for dark colours).
double ContrastWithRed(uint32_t c) {
  auto lin = [](uint32_t v) { return (v / 255.0) * (v / 255.0); };
  const double l = 0.2126 * lin(c >> 16) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin(c & 0xFF);
  const double red = 0.2126;
  return l < red ? (red + 0.05) / (l + 0.05) : (l + 0.05) / (red + 0.05);
}

struct TextRoom {
  const char* file;
  int pictureX, pictureY;  // where the game draws the picture
  int x, y, w, h;          // the text's box on the screen
};

// Where the game writes its red texts over our pictures, each box as wide as its longest text.
const TextRoom kTextRooms[] = {
    {"taitoru.bmp", 0, 0, 250, 290, 190, 26},  // "レベル1(Zキー)" at 25 px
    {"taitoru.bmp", 0, 0, 250, 370, 190, 26}, {"taitoru.bmp", 0, 0, 250, 440, 190, 26},
    {"clear.bmp", 0, 0, 330, 416, 160, 36},  // "%d点" at 35 px, up to six digits
    {"over.bmp", 0, 0, 330, 416, 160, 36},
};

TEST(TextRoom, IsDarkEnoughForTheRedTexts) {
  for (const TextRoom& room : kTextRooms) {
    const Picture p = Load(room.file);
    for (int y = room.y; y < room.y + room.h; ++y) {
      for (int x = room.x; x < room.x + room.w; ++x) {
        const int px = x - room.pictureX, py = y - room.pictureY;
        if (px < 0 || py < 0 || px >= p.width || py >= p.height || !p.Opaque(px, py)) continue;
        ASSERT_GE(ContrastWithRed(p.At(px, py)), 4.0) << room.file << " at (" << x << ", " << y << ")";
      }
    }
  }
}

// The dot-count background, drawn at (120, 20), stays inside the window, right of the counts and the
// arrow (x < 120) and above the prompt at y = 450.
TEST(TextRoom, CountBackgroundLeavesTheTextsOnBlack) {
  const Picture p = Load("haikei.bmp");
  EXPECT_LE(120 + p.width, 640);
  EXPECT_LE(20 + p.height, 450);
}

// The maze's bricks lie under the play texts on the border: on average they leave the red readable.
TEST(TextRoom, BricksLeaveThePlayTextsReadable) {
  const Picture p = Load("renga.bmp");
  double sum = 0;
  for (uint32_t c : p.pixels) sum += ContrastWithRed(c);
  EXPECT_GE(sum / static_cast<double>(p.pixels.size()), 2.5);
}

}  // namespace
