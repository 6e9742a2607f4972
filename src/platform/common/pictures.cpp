// pictures.cpp -- the back buffer, the picture store, colour-keyed clipped blits and the paced present.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/stb_image_config.h"
#include "platform/kit.h"

namespace kit {
namespace {

constexpr long kMaxPictureFileBytes = 64L * 1024 * 1024;
constexpr int64_t kMaxPictureSide = 1 << 16;
// Ample for a 640 x 480 game, and it keeps a reskin's oversized picture (a 1-bit BMP of 8192 x 8192 is an
// 8 MB file) from taking hundreds of megabytes once decoded.
constexpr int64_t kMaxPicturePixels = 2048 * 2048;

// A run of pixels in one row that are drawn even with the colour key on.
struct Span {
  int start;
  int length;
};

// The decoder's own buffer, taken over as it is: a picture is converted in place, never copied.
struct FreeDecoded {
  void operator()(uint32_t* pixels) const { stbi_image_free(pixels); }
};

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// A plain BMP's file, held open from loading until the picture is first drawn and its rows are read:
// the picture stays the one that was loaded even if the file is replaced or removed meanwhile.
struct PlainRows {
  File file;  // null once read
  std::string path;
  long offset = 0;
  int bytesPerPixel = 0;
  bool bottomUp = true;
};

struct Picture {
  int width = 0;
  int height = 0;
  uint32_t key = 0;  // the transparent colour when the picture was loaded
  PlainRows unread;
  std::unique_ptr<uint32_t[], FreeDecoded> pixels;  // 0x00RRGGBB
  std::vector<Span> spans;                          // opaque runs, row after row
  std::vector<uint32_t> rowFirstSpan;               // height + 1 entries into spans
};

uint32_t backBuffer[kScreenWidth * kScreenHeight];
uint32_t transColor = 0x000000;
std::vector<Picture> pictures;

uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

// Reads the rest of the file; false, with why, when it goes past the limit.
bool ReadRest(std::FILE* file, std::vector<unsigned char>& bytes, std::string& why) {
  unsigned char chunk[64 * 1024];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + got > static_cast<size_t>(kMaxPictureFileBytes)) {
      why = "the file is too large";
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return true;
}

// The file's first headBytes bytes, and its size. A file no longer than that, or one whose size cannot
// be known before it is read (a pipe), is read whole.
bool ReadStart(std::FILE* file, long headBytes, std::vector<unsigned char>& bytes, long& size, std::string& why) {
  size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  std::rewind(file);
  bytes.clear();
  if (size > kMaxPictureFileBytes) {
    why = "the file is too large";
    return false;
  }
  if (size > headBytes) {
    bytes.resize(static_cast<size_t>(headBytes));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return true;
  }
  const bool read = ReadRest(file, bytes, why);
  size = static_cast<long>(bytes.size());
  return read;
}

uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t Read16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// A BMP that stops short of what its headers promise: within the headers themselves, or, uncompressed,
// within its pixel rows. The decoder would read the missing bytes as zeros; a cut-off file is better
// refused than drawn half black, and a few bytes must not pass for a picture of millions of pixels.
bool TruncatedBmp(const std::vector<unsigned char>& b, long fileSize) {
  constexpr size_t kFileHeader = 14;
  constexpr size_t kCoreHeader = 12;  // the old OS/2 header, with 16-bit sizes
  constexpr size_t kInfoHeader = 40;
  if (b.size() < kFileHeader + 4) return true;
  const bool core = Read32(b, kFileHeader) == kCoreHeader;
  if (b.size() < kFileHeader + (core ? kCoreHeader : kInfoHeader)) return true;
  // Run-length data has no fixed size (and the decoder refuses it); any other value it reads as rows.
  const uint32_t compression = core ? 0 : Read32(b, 30);
  if (compression == 1 || compression == 2) return false;
  const int64_t width = core ? Read16(b, 18) : std::abs(static_cast<int64_t>(static_cast<int32_t>(Read32(b, 18))));
  const int64_t height = core ? Read16(b, 20) : std::abs(static_cast<int64_t>(static_cast<int32_t>(Read32(b, 22))));
  // Sizes the decoder refuses anyway are left to it; below them the arithmetic cannot overflow.
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  const int64_t bits = core ? Read16(b, 24) : Read16(b, 28);
  const int64_t rowBytes = (width * bits + 31) / 32 * 4;
  return static_cast<int64_t>(Read32(b, 10)) + rowBytes * height > fileSize;
}

// The kind of BMP every picture of the game is: 24 or 32 bits a pixel without compression, whose file
// is known not to be truncated. True, with its size, when the picture is of that kind.
bool PlainBmp(const std::vector<unsigned char>& b, long fileSize, int& width, int& height) {
  if (b.size() < 54 || Read32(b, 14) < 40 || Read16(b, 26) != 1 || Read32(b, 30) != 0) return false;
  const int bits = static_cast<int>(Read16(b, 28));
  const auto w = static_cast<int32_t>(Read32(b, 18));
  const auto h = static_cast<int32_t>(Read32(b, 22));
  if ((bits != 24 && bits != 32) || w <= 0 || h == 0 || h == INT32_MIN) return false;
  if (static_cast<int64_t>(w) * std::abs(static_cast<int64_t>(h)) > kMaxPicturePixels) return false;
  const size_t rowBytes = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
  if (Read32(b, 10) + rowBytes * std::abs(h) > static_cast<size_t>(fileSize)) return false;
  width = w;
  height = std::abs(h);
  return true;
}

// Reads a plain BMP's rows straight into place: several times faster than the general decoder, and no
// copy of the file is kept. Null, with why, when the file was cut short since it was loaded.
uint32_t* ReadPlainRows(const PlainRows& rows, int width, int height, std::string& why) {
  std::FILE* file = rows.file.get();
  if (std::fseek(file, rows.offset, SEEK_SET) != 0) {
    why = "the file was cut short after the game loaded it";
    return nullptr;
  }
  const size_t rowBytes = (static_cast<size_t>(width) * rows.bytesPerPixel * 8 + 31) / 32 * 4;
  std::vector<unsigned char> row(rowBytes);
  auto* pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * width * height));
  if (!pixels) {
    why = "out of memory";
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    if (std::fread(row.data(), 1, rowBytes, file) != rowBytes) {
      std::free(pixels);
      why = "the file was cut short after the game loaded it";
      return nullptr;
    }
    const unsigned char* src = row.data();
    uint32_t* dest = pixels + static_cast<size_t>(rows.bottomUp ? height - 1 - y : y) * width;
    for (int x = 0; x < width; ++x, src += rows.bytesPerPixel) dest[x] = Rgb(src[2], src[1], src[0]);
  }
  return pixels;
}

void BuildSpans(Picture& picture) {
  const uint32_t transColor = picture.key;
  picture.rowFirstSpan.push_back(0);
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* row = picture.pixels.get() + static_cast<size_t>(y) * picture.width;
    int x = 0;
    while (x < picture.width) {
      while (x < picture.width && row[x] == transColor) ++x;
      int start = x;
      while (x < picture.width && row[x] != transColor) ++x;
      if (x > start) picture.spans.push_back({start, x - start});
    }
    picture.rowFirstSpan.push_back(static_cast<uint32_t>(picture.spans.size()));
  }
}

// A plain picture is read when it is first drawn: the first frame then waits only for the pictures it
// shows. Loading has already judged the file, so what can fail here is a file changed since.
const Picture* Find(int handle) {
  if (handle < 1 || handle > static_cast<int>(pictures.size())) return nullptr;
  Picture& picture = pictures[handle - 1];
  if (picture.unread.file) {
    std::string why;
    picture.pixels.reset(ReadPlainRows(picture.unread, picture.width, picture.height, why));
    if (picture.pixels) {
      BuildSpans(picture);
    } else {
      Complain("cannot draw picture " + picture.unread.path + ": " + why);
      picture.width = 0;  // it draws nothing from now on
    }
    picture.unread = {};
  }
  return picture.width > 0 ? &picture : nullptr;
}

// Copies the part of [start, start + length) that lies inside [clipLeft, clipRight).
inline void CopyClipped(uint32_t* dest, const uint32_t* src, int destX, int start, int length, int clipLeft,
                        int clipRight) {
  int from = std::max(destX + start, clipLeft);
  int to = std::min(destX + start + length, clipRight);
  if (to > from) std::memcpy(dest + from, src + (from - destX), sizeof(uint32_t) * (to - from));
}

}  // namespace

const uint32_t* BackBuffer() { return backBuffer; }
uint32_t* WritableBackBuffer() { return backBuffer; }

int LoadPicture(const std::string& path, std::string& why) {
  std::vector<unsigned char> bytes;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    why = "cannot open it";
    return -1;
  }
  long size = 0;
  // The headers are enough to judge a file, and to take a plain BMP's rows later from the file itself.
  if (!ReadStart(file.get(), 4096, bytes, size, why)) return -1;
  if (bytes.empty()) {
    why = "the file is empty";
    return -1;
  }
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    why = "not a BMP picture";
    return -1;
  }
  if (TruncatedBmp(bytes, size)) {
    why = "the file is truncated";
    return -1;
  }
  Picture picture;
  picture.key = transColor;
  int width = 0, height = 0, channels = 0;
  if (PlainBmp(bytes, size, width, height)) {
    picture.width = width;
    picture.height = height;
    picture.unread = {std::move(file), path, static_cast<long>(Read32(bytes, 10)),
                      static_cast<int>(Read16(bytes, 28)) / 8, static_cast<int32_t>(Read32(bytes, 22)) > 0};
    pictures.push_back(std::move(picture));
    return static_cast<int>(pictures.size());
  }
  if (static_cast<long>(bytes.size()) < size && !ReadStart(file.get(), kMaxPictureFileBytes, bytes, size, why)) {
    return -1;
  }
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
      static_cast<int64_t>(width) * height > kMaxPicturePixels) {
    why = "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
          std::to_string(kMaxPicturePixels) + ")";
    return -1;
  }
  unsigned char* rgba =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!rgba) {
    why = std::string("not a picture the game can read (") + stbi_failure_reason() + ")";
    return -1;
  }
  picture.pixels.reset(reinterpret_cast<uint32_t*>(rgba));
  if (width <= 0 || height <= 0) {
    // A handle that loaded must draw something.
    why = "the picture has no pixels";
    return -1;
  }
  // Each RGBA quadruple becomes the 0x00RRGGBB word that takes its place.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const unsigned char* p = rgba + 4 * i;
    picture.pixels[i] = Rgb(p[0], p[1], p[2]);
  }
  picture.width = width;
  picture.height = height;
  BuildSpans(picture);
  pictures.push_back(std::move(picture));
  return static_cast<int>(pictures.size());
}

void ResetPictures() {
  pictures.clear();
  transColor = 0;
  std::memset(backBuffer, 0, sizeof backBuffer);
}

}  // namespace kit

int SetTransColor(int red, int green, int blue) {
  kit::transColor = kit::Rgb(red, green, blue);
  return 0;
}

int LoadGraph(const char* path, int /*notUse3DFlag*/) {
  std::string mapped = kit::MapPath(path);
  std::string why;
  int handle = kit::LoadPicture(mapped, why);
  if (handle < 0 && kit::MediaFolderFound()) kit::Complain("cannot load picture " + mapped + ": " + why);
  return handle;
}

int ClearDrawScreen() {
  kit::EndPollStreak();
  std::memset(kit::backBuffer, 0, sizeof kit::backBuffer);
  return 0;
}

int DrawGraph(int x, int y, int graphHandle, int transFlag) {
  kit::EndPollStreak();
  const kit::Picture* picture = kit::Find(graphHandle);
  if (!picture) return -1;
  const int top = std::max(0, -y);
  const int bottom = std::min(picture->height, kit::kScreenHeight - y);
  if (x >= kit::kScreenWidth || x + picture->width <= 0) return 0;
  for (int row = top; row < bottom; ++row) {
    uint32_t* dest = kit::backBuffer + static_cast<size_t>(y + row) * kit::kScreenWidth;
    const uint32_t* src = picture->pixels.get() + static_cast<size_t>(row) * picture->width;
    if (!transFlag) {
      kit::CopyClipped(dest, src, x, 0, picture->width, 0, kit::kScreenWidth);
      continue;
    }
    for (uint32_t s = picture->rowFirstSpan[row]; s < picture->rowFirstSpan[row + 1]; ++s) {
      kit::CopyClipped(dest, src, x, picture->spans[s].start, picture->spans[s].length, 0, kit::kScreenWidth);
    }
  }
  return 0;
}

int ScreenFlip() {
  kit::EndPollStreak();
  kit::WaitWhileInactive();
  // Once the window is closed nobody sees the frames: a screen that goes on presenting (the start
  // animation) must not keep the program from ending.
  if (!backend::WindowClosed()) backend::SleepUntil(kit::NextPresentTime(backend::NowMicros()));
  backend::Present(kit::backBuffer);
  kit::LogPresent();
  if (kit::Observer* observer = kit::CurrentObserver()) observer->OnPresent();
  return 0;
}
