// pictures.cpp -- the back buffer, the picture store, colour-keyed clipped blits and the paced present.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/frame.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/common/stb_image_config.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {
namespace {

constexpr size_t kMaxPictureFileBytes = 64u << 20;
// Ample for a 640 x 480 game, and it keeps a reskin's oversized picture (a 1-bit BMP of 8192 x 8192 is an
// 8 MB file) from taking hundreds of megabytes once decoded.
constexpr int64_t kMaxPicturePixels = 2048 * 2048;

uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// A BMP that stops short of what its headers promise: within the headers themselves, or, uncompressed,
// within its pixel rows. The decoder would read the missing bytes as zeros; a cut-off file is better
// refused than drawn half black, and a few bytes must not pass for a picture of millions of pixels.
bool TruncatedBmp(const std::vector<uint8_t>& b, long fileSize) {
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
  if (width > STBI_MAX_DIMENSIONS || height > STBI_MAX_DIMENSIONS) return false;
  const int64_t bits = core ? Read16(b, 24) : Read16(b, 28);
  const int64_t rowBytes = (width * bits + 31) / 32 * 4;
  return static_cast<int64_t>(Read32(b, 10)) + rowBytes * height > fileSize;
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

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// stb_image reads the file through these, a small buffer at a time: no copy of the file is ever held.
int ReadFile(void* file, char* data, int size) {
  return static_cast<int>(std::fread(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(file)));
}
void SkipInFile(void* file, int bytes) { std::fseek(static_cast<std::FILE*>(file), bytes, SEEK_CUR); }
int AtEndOfFile(void* file) { return std::feof(static_cast<std::FILE*>(file)); }
constexpr stbi_io_callbacks kFileReader = {ReadFile, SkipInFile, AtEndOfFile};

// Decodes the picture's file into the pixels, converted in place. False, with why, when the file is gone
// or changed since loading, or the decoder refuses what the headers promised.
bool Decode(Picture& picture, std::string& why) {
  File file(files::OpenToRead(picture.path, why));
  if (!file) return false;
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load_from_callbacks(&kFileReader, file.get(), &width, &height, &channels, 4);
  if (!rgba) {
    why = std::string("not a picture the game can read (") + stbi_failure_reason() + ")";
    return false;
  }
  picture.pixels.reset(reinterpret_cast<uint32_t*>(rgba));
  if (width != picture.width || height != picture.height) {
    why = "the file changed since the game loaded it";
    return false;
  }
  // Each RGBA quadruple becomes the 0x00RRGGBB word that takes its place.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const unsigned char* p = rgba + 4 * i;
    picture.pixels[i] = Rgb(p[0], p[1], p[2]);
  }
  BuildSpans(picture);
  return true;
}

// A picture is decoded when it is first drawn: the first frame then waits only for the pictures it
// shows. Loading has judged the headers; what the decoder still refuses is said here, once.
const Picture* Find(int handle) {
  std::vector<Picture>& pictures = state.pictures.loaded;
  if (handle < 1 || handle > static_cast<int>(pictures.size())) return nullptr;
  Picture& picture = pictures[handle - 1];
  if (!picture.pixels && picture.width > 0) {
    std::string why;
    if (!Decode(picture, why)) {
      messages::Say("cannot draw picture " + picture.path + ": " + why);
      picture.pixels.reset();
      picture.width = 0;  // it draws nothing from now on
    }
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

void Picture::FreeDecoded::operator()(uint32_t* pixels) const { stbi_image_free(pixels); }

const uint32_t* BackBuffer() {
  DrawPendingCalls();
  return state.backBuffer.data();
}

uint32_t* WritableBackBuffer() {
  KeepBufferAsDrawn();
  return state.backBuffer.data();
}

uint32_t* BackBufferPixels() { return state.backBuffer.data(); }

void DrawPictureRows(const DrawCall& call, int first, int end) {
  const Picture& picture = state.pictures.loaded[call.handle - 1];
  uint32_t* backBuffer = state.backBuffer.data();
  for (int y = first; y < end; ++y) {
    const int row = y - call.y;
    uint32_t* dest = backBuffer + static_cast<size_t>(y) * kScreenWidth;
    const uint32_t* src = picture.pixels.get() + static_cast<size_t>(row) * picture.width;
    if (!call.keyed) {
      CopyClipped(dest, src, call.x, 0, picture.width, 0, kScreenWidth);
      continue;
    }
    for (uint32_t s = picture.rowFirstSpan[row]; s < picture.rowFirstSpan[row + 1]; ++s) {
      CopyClipped(dest, src, call.x, picture.spans[s].start, picture.spans[s].length, 0, kScreenWidth);
    }
  }
}

int LoadPicture(const std::string& path, std::string& why) {
  // Loading judges the file by its headers and size, and closes it at once; the pixels are decoded from
  // the file when the picture is first drawn, so the first frame waits only for the pictures it shows.
  File file(files::OpenToRead(path, why));
  if (!file) return -1;
  const long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
  std::rewind(file.get());
  if (size == 0) {
    why = "the file is empty";
    return -1;
  }
  if (size < 0 || static_cast<unsigned long>(size) > kMaxPictureFileBytes) {
    why = "the file is too large";
    return -1;
  }
  std::vector<uint8_t> bytes(4096);  // ample for any BMP's headers
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  file.reset();
  Picture picture;
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    why = "not a BMP picture";
    return -1;
  }
  if (TruncatedBmp(bytes, size)) {
    why = "the file is truncated";
    return -1;
  }
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
    // The header is refused; decoding stops at the same place, and gives the reason as BMP sees it.
    stbi_image_free(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
    why = std::string("not a picture the game can read (") + stbi_failure_reason() + ")";
    return -1;
  }
  // The width as stored, unsigned; a negative height means rows stored top-down.
  const int64_t columns = static_cast<uint32_t>(width);
  const int64_t rows = std::abs(static_cast<int64_t>(height));
  if (columns * rows > kMaxPicturePixels || columns > STBI_MAX_DIMENSIONS || rows > STBI_MAX_DIMENSIONS) {
    why = "the picture is too large (" + std::to_string(columns) + " x " + std::to_string(rows) + " pixels; at most " +
          (columns * rows > kMaxPicturePixels ? std::to_string(kMaxPicturePixels)
                                              : std::to_string(STBI_MAX_DIMENSIONS) + " a side") +
          ")";
    return -1;
  }
  if (columns == 0 || rows == 0) {
    // A handle that loaded must draw something.
    why = "the picture has no pixels";
    return -1;
  }
  picture.path = path;
  picture.width = static_cast<int>(columns);
  picture.height = static_cast<int>(rows);
  picture.key = state.pictures.transColor;
  state.pictures.loaded.push_back(std::move(picture));
  return static_cast<int>(state.pictures.loaded.size());
}

}  // namespace kit

int SetTransColor(int red, int green, int blue) {
  kit::state.pictures.transColor = kit::Rgb(red, green, blue);
  return 0;
}

int LoadGraph(const char* path, int /*notUse3DFlag*/) {
  std::string mapped = kit::MapPath(path);
  std::string why;
  int handle = kit::LoadPicture(mapped, why);
  if (handle < 0 && kit::MediaFolderFound()) messages::Say("cannot load picture " + mapped + ": " + why);
  return handle;
}

int ClearDrawScreen() {
  kit::EndPollStreak();
  kit::StartFrame();
  return 0;
}

int DrawGraph(int x, int y, int graphHandle, int transFlag) {
  kit::EndPollStreak();
  const kit::Picture* picture = kit::Find(graphHandle);
  if (!picture) return -1;
  const int top = std::max(0, y);
  const int bottom = std::min(kit::kScreenHeight, y + picture->height);
  if (x >= kit::kScreenWidth || x + picture->width <= 0 || top >= bottom) return 0;
  kit::AddDrawCall({.kind = kit::DrawKind::kPicture,
                    .top = top,
                    .bottom = bottom,
                    .x = x,
                    .y = y,
                    .handle = graphHandle,
                    .keyed = transFlag != 0});
  return 0;
}

int ScreenFlip() {
  kit::EndPollStreak();
  kit::EndTaps();
  kit::WaitWhileInactive();
  kit::DrawTitleNotes();
  // Drawn before the wait for the beat, so that the frame is ready when its time comes.
  kit::DrawPendingCalls();
  // Once the window is closed nobody sees the frames: a screen that goes on presenting (the start
  // animation) must not keep the program from ending.
  if (!backend::WindowClosed()) backend::SleepUntil(kit::NextPresentTime(backend::NowMicros()));
  std::vector<backend::RowSpan>& changed = kit::state.frame.rowsToSend;
  kit::TakeChangedRows(changed);
  const bool sent = backend::Present(kit::state.backBuffer.data(), changed);
  kit::LogPresent(sent);
  kit::FramePresented(sent);
  kit::SettleDecodedSounds();
  if (kit::Observer* observer = kit::CurrentObserver()) observer->OnPresent();
  return 0;
}
