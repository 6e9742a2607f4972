// main.cpp -- zorb-mediagen: writes the game's media folder and its icons from the sources beside it.
//
//   zorb-mediagen ROOT     writes ROOT/media/... and ROOT/res/... (ROOT is the repository to refresh them)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "explosion_sound.h"
#include "file_formats.h"
#include "levels.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "screens_art.h"
#include "sprites.h"

namespace {

using namespace mediagen;

void WritePictures(const std::string& media) {
  auto bmp = [&](const char* name, const Image& image) { WriteFile(media + "/" + name, EncodeBmp24(image)); };
  // The hero: frame 0 has the mouth open, frame 1 closed.
  bmp("I-5-1.bmp", Hero(Facing::kLeft, true));
  bmp("I-5-1-0.bmp", Hero(Facing::kLeft, false));
  bmp("I-5-2.bmp", Hero(Facing::kRight, true));
  bmp("I-5-2-0.bmp", Hero(Facing::kRight, false));
  // The game takes frame 1 of up from "I-5-4-0" and frame 1 of down from "I-5-3-0".
  bmp("I-5-3.bmp", Hero(Facing::kUp, true));
  bmp("I-5-4-0.bmp", Hero(Facing::kUp, false));
  bmp("I-5-4.bmp", Hero(Facing::kDown, true));
  bmp("I-5-3-0.bmp", Hero(Facing::kDown, false));
  bmp("tama.bmp", Dot());
  bmp("kagikabe.bmp", KeyWall());
  bmp("key.bmp", Key());
  bmp("kesu.bmp", KeyWallOpen());
  bmp("hosi.bmp", Star());
  bmp("zorb1.bmp", MunchHero(true));
  bmp("zorb2.bmp", MunchHero(false));
  bmp("zorb3.bmp", MunchTrail());
  bmp("I-1-1hidari.bmp", Enemy());
  bmp("taitoru.bmp", TitlePicture());
  bmp("dokann.bmp", Explosion());
  bmp("renga.bmp", BrickWall());
  bmp("clear.bmp", ClearPicture());
  bmp("over.bmp", GameOverPicture());
  bmp("haikei.bmp", CountBackground());
  bmp("tekikun.bmp", EnemyAlt());
}

// picture enlarged pixel by pixel, centred on a black square of size pixels.
Image OnSquare(const Image& picture, int scale, int size) {
  Image square(size, size, Rgb{0, 0, 0});
  const int left = (size - picture.width * scale) / 2;
  const int top = (size - picture.height * scale) / 2;
  for (int y = 0; y < picture.height * scale; ++y) {
    for (int x = 0; x < picture.width * scale; ++x) {
      if (!picture.Transparent(x / scale, y / scale)) square.At(left + x, top + y) = picture.At(x / scale, y / scale);
    }
  }
  return square;
}

// picture enlarged pixel by pixel.
Image Enlarged(const Image& picture, int scale) {
  Image large(picture.width * scale, picture.height * scale, Rgb{0, 0, 0});
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) large.At(x, y) = picture.At(x / scale, y / scale);
  }
  return large;
}

void WriteIcons(const std::string& res) {
  const Image small = HeroIcon(16);
  const Image large = HeroIcon(32);
  WriteFile(res + "/zorb-16.bmp", EncodeBmp4(small));
  WriteFile(res + "/zorb-32.bmp", EncodeBmp4(large));
  // The Linux window's icon at 48 px, drawn for its size as the desktop's is (64 and 128 px are the 32 px
  // hero enlarged, as below).
  WriteFile(res + "/zorb-48.bmp", EncodeBmp4(HeroIcon(48)));
  // Windows' sizes: the taskbar's and title bar's at 100 to 250 % of the system's DPI, drawn for each size up
  // to 48 px; 64 and 256 px (Explorer's large views) the 32 px hero enlarged, as on the desktop below.
  std::vector<Image> windowsSizes;
  for (int size : {16, 20, 24, 32, 40, 48}) windowsSizes.push_back(HeroIcon(size));
  for (int scale : {2, 8}) windowsSizes.push_back(Enlarged(large, scale));
  WriteFile(res + "/zorb.ico", EncodeIco(windowsSizes));
  // The desktop's sizes: drawn for each size up to 48 px; above, the 32 px hero enlarged pixel by pixel,
  // as the game shows its sprites, since the drawing's outline and eye are made for small pictures.
  for (int size : {16, 22, 24, 32, 48})
    WriteFile(res + "/icons/zorb-" + std::to_string(size) + ".png", EncodePng(HeroIcon(size), 1));
  for (int scale : {2, 4, 8})
    WriteFile(res + "/icons/zorb-" + std::to_string(32 * scale) + ".png", EncodePng(large, scale));
  // The page's icons for phones' home screens and installed web apps: opaque squares, which a phone may
  // round or cut to a circle, so the enlarged hero keeps within the middle four fifths.
  for (auto [size, scale] : {std::pair{180, 5}, std::pair{192, 5}, std::pair{512, 13}})
    WriteFile(res + "/web/zorb-" + std::to_string(size) + ".png", EncodePng(OnSquare(large, scale, size), 1));
}

void WriteLevels(const std::string& media) {
  for (int n = 1; n <= kLevelCount; ++n) {
    WriteFile(media + "/map" + std::to_string(n) + ".txt", LevelFileBytes(n));
  }
}

void WriteSound(const std::string& media) {
  // lame reads a file; the WAV lives only as long as the encoding.
  const std::string wav =
      (std::filesystem::temp_directory_path() / ("zorb-mediagen-" + std::to_string(getpid()) + ".wav")).string();
  WriteFile(wav, EncodeWav(ExplosionSamples(), kSoundRate));
  try {
    EncodeMp3WithLame(wav, media + "/bakuhatu.mp3");
  } catch (...) {
    std::filesystem::remove(wav);
    throw;
  }
  std::filesystem::remove(wav);
}

}  // namespace

int main(int argc, char** argv) {
  files::OpenClosedStandardStreams();
  messages::SetProgram("zorb-mediagen");
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: zorb-mediagen ROOT\n  writes ROOT/media (pictures, sound, levels) and ROOT/res (icons)\n");
    return 2;
  }
  const std::string root = argv[1];
  try {
    WritePictures(root + "/media");
    WriteLevels(root + "/media");
    WriteIcons(root + "/res");
    WriteSound(root + "/media");
  } catch (const WriteFailed&) {
    return 2;  // the file and the reason have been said
  } catch (const std::exception& e) {
    messages::Say(e.what());
    return 2;
  } catch (...) {
    messages::Say("unexpected error");
    return 2;
  }
  return 0;
}
