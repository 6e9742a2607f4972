// file_formats.cpp -- BMP, ICO, PNG and WAV encoders, written byte by byte so that every run gives the
// same files.
#include "file_formats.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <tuple>

#include "palette.h"
#include "platform/files.h"
#include "stb_image_write.h"

namespace mediagen {
namespace {

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

void PutInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, uint32_t imageBytes, uint32_t coloursUsed,
                   uint32_t pixelsPerMetre = kPixelsPerMetre) {
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitsPerPixel));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, pixelsPerMetre);
  Put32(out, pixelsPerMetre);
  Put32(out, coloursUsed);
  Put32(out, 0);
}

void PutFileHeader(Bytes& out, uint32_t fileSize, uint32_t pixelOffset) {
  out.push_back('B');
  out.push_back('M');
  Put32(out, fileSize);
  Put32(out, 0);
  Put32(out, pixelOffset);
}

// The picture's colours, `first` (if given) at index 0 and the rest in order of value.
std::vector<Rgb> Palette16(const Image& image, const Rgb* first, bool skipKey) {
  std::vector<Rgb> colours;
  for (const Rgb& c : image.pixels) {
    if (skipKey && c == kColourKey) continue;
    if (first && c == *first) continue;
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  }
  std::sort(colours.begin(), colours.end(),
            [](const Rgb& a, const Rgb& b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); });
  if (first) colours.insert(colours.begin(), *first);
  if (colours.size() > 16) throw std::runtime_error("a 16-colour picture has " + std::to_string(colours.size()));
  colours.resize(16, Rgb{0, 0, 0});
  return colours;
}

uint8_t IndexOf(const std::vector<Rgb>& palette, Rgb c) {
  return static_cast<uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
}

void PutPalette(Bytes& out, const std::vector<Rgb>& palette) {
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

// 4-bit rows, bottom-up, each padded to four bytes; `map` turns a pixel into its palette index.
template <typename Map>
void PutNibbleRows(Bytes& out, const Image& image, Map map) {
  const int rowBytes = RowBytes(image.width, 4);
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(static_cast<size_t>(rowBytes), 0);
    for (int x = 0; x < image.width; ++x) {
      uint8_t index = map(image.At(x, y));
      row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

Bytes EncodeBmp24(const Image& image) {
  const int rowBytes = RowBytes(image.width, 24);
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * image.height);
  Bytes out;
  PutFileHeader(out, 54 + imageBytes, 54);
  PutInfoHeader(out, image.width, image.height, 24, imageBytes, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = image.At(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    out.resize(start + static_cast<size_t>(rowBytes), 0);
  }
  return out;
}

Bytes EncodeBmp4(const Image& image) {
  const std::vector<Rgb> palette = Palette16(image, nullptr, false);
  const uint32_t imageBytes = static_cast<uint32_t>(RowBytes(image.width, 4) * image.height);
  const uint32_t offset = 54 + 16 * 4;
  Bytes out;
  PutFileHeader(out, offset + imageBytes, offset);
  PutInfoHeader(out, image.width, image.height, 4, imageBytes, 16);
  PutPalette(out, palette);
  PutNibbleRows(out, image, [&](Rgb c) { return IndexOf(palette, c); });
  return out;
}

Bytes EncodeIco(const std::vector<Image>& images) {
  std::vector<Bytes> entries;
  for (const Image& image : images) {
    // Windows reads a 256 px picture as PNG (and only so is it small); below, BGRA rows with their alpha
    // and the AND mask that older readers take the transparency from.
    if (image.width >= 256) {
      entries.push_back(EncodePng(image, 1));
      continue;
    }
    const int maskRowBytes = RowBytes(image.width, 1);
    const uint32_t xorBytes = static_cast<uint32_t>(image.width * 4 * image.height);
    const uint32_t andBytes = static_cast<uint32_t>(maskRowBytes * image.height);
    Bytes entry;
    PutInfoHeader(entry, image.width, image.height * 2, 32, xorBytes + andBytes, 0, 0);  // an icon's has no size
    for (int y = image.height - 1; y >= 0; --y) {
      for (int x = 0; x < image.width; ++x) {
        const Rgb& c = image.At(x, y);
        const bool clear = c == kColourKey;
        entry.push_back(clear ? 0 : c.b);
        entry.push_back(clear ? 0 : c.g);
        entry.push_back(clear ? 0 : c.r);
        entry.push_back(clear ? 0 : 255);
      }
    }
    for (int y = image.height - 1; y >= 0; --y) {
      Bytes row(static_cast<size_t>(maskRowBytes), 0);
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y) == kColourKey) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      Append(entry, row);
    }
    entries.push_back(std::move(entry));
  }
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].width % 256));  // 0 stands for 256
    out.push_back(static_cast<uint8_t>(images[i].height % 256));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(entries[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(entries[i].size());
  }
  for (const Bytes& entry : entries) Append(out, entry);
  return out;
}

Bytes EncodePng(const Image& image, int scale) {
  const int w = image.width * scale;
  const int h = image.height * scale;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb& c = image.At(x / scale, y / scale);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      bool clear = c == kColourKey;
      p[0] = clear ? 0 : c.r;
      p[1] = clear ? 0 : c.g;
      p[2] = clear ? 0 : c.b;
      p[3] = clear ? 0 : 255;
    }
  }
  Bytes out;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4)) throw std::runtime_error("PNG encoding failed");
  return out;
}

Bytes EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  Bytes out;
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  if (!files::WriteWhole(path, bytes.data(), bytes.size())) throw WriteFailed();
}

}  // namespace mediagen
