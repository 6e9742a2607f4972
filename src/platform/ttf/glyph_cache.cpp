// glyph_cache.cpp -- the glyph cache's file: one line per font, witness, line height and glyph.
#include "platform/ttf/glyph_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/system/xdg_folders.h"

namespace glyph_cache {
namespace {

constexpr const char* kHeader = "zorb glyph cache 1";
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxPixelSize = 1000;
constexpr int kMaxGlyphSide = 2048;

const char kHex[] = "0123456789abcdef";

// The mask as hexadecimal digits, four pixels to a digit, row after row, the first pixel highest.
std::string MaskToHex(const backend::Glyph& glyph) {
  std::string hex;
  const size_t pixels = glyph.mask.size();
  for (size_t i = 0; i < pixels; i += 4) {
    int digit = 0;
    for (size_t bit = 0; bit < 4; ++bit) digit = (digit << 1) | (i + bit < pixels && glyph.mask[i + bit] ? 1 : 0);
    hex += kHex[digit];
  }
  return hex;
}

bool HexToMask(const std::string& hex, backend::Glyph& glyph) {
  const size_t pixels = static_cast<size_t>(glyph.width) * glyph.height;
  if (hex.size() != (pixels + 3) / 4) return false;
  glyph.mask.assign(pixels, 0);
  for (size_t d = 0; d < hex.size(); ++d) {
    const char c = hex[d];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    for (size_t bit = 0; bit < 4 && d * 4 + bit < pixels; ++bit) glyph.mask[d * 4 + bit] = (digit >> (3 - bit)) & 1;
  }
  return true;
}

// The rest of the line after a word and one space: a path, which may hold spaces.
std::string Rest(std::istringstream& line) {
  std::string rest;
  std::getline(line >> std::ws, rest);
  return rest;
}

bool ParseLine(const std::string& text, Cache& cache) {
  std::istringstream line(text);
  std::string word;
  line >> word;
  if (word == "font") {
    cache.fontPath = Rest(line);
    return !cache.fontPath.empty();
  }
  if (word == "witness") {
    Witness w;
    if (!(line >> w.size >> w.mtimeNs)) return false;
    w.path = Rest(line);
    cache.witnesses.push_back(w);
    return !w.path.empty();
  }
  if (word == "line") {
    int size = 0, height = 0;
    if (!(line >> size >> height) || size <= 0 || size > kMaxPixelSize || height < 0) return false;
    cache.lineHeights[size] = height;
    return true;
  }
  if (word == "glyph") {
    int size = 0;
    uint32_t codepoint = 0;
    backend::Glyph glyph;
    std::string hex;
    if (!(line >> size >> codepoint >> glyph.advance >> glyph.width >> glyph.height)) return false;
    if (size <= 0 || size > kMaxPixelSize || codepoint > 0x10FFFF || glyph.width < 0 || glyph.height < 0 ||
        glyph.width > kMaxGlyphSide || glyph.height > kMaxGlyphSide) {
      return false;
    }
    line >> hex;  // empty for a glyph of no pixels
    if (!HexToMask(hex, glyph)) return false;
    cache.glyphs[{size, static_cast<char32_t>(codepoint)}] = std::move(glyph);
    return true;
  }
  return false;
}

}  // namespace

Witness Observe(const std::string& path) {
  Witness w;
  w.path = path;
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    w.size = static_cast<int64_t>(info.st_size);
    w.mtimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  }
  return w;
}

bool Load(const std::string& file, Cache& cache) {
  cache = Cache{};
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return false;
  std::string text;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() <= kMaxFileBytes) text.append(buffer, got);
  std::fclose(in);
  std::istringstream lines(text);
  std::string line;
  Cache read;
  bool ok = text.size() <= kMaxFileBytes && std::getline(lines, line) && line == kHeader;
  while (ok && std::getline(lines, line)) ok = ParseLine(line, read);
  // The font must be among what the cache was made from, so that a changed font file is always seen.
  bool fontWitnessed = false;
  for (const Witness& w : read.witnesses) {
    ok = ok && Observe(w.path) == w;
    fontWitnessed = fontWitnessed || (w.path == read.fontPath && w.size >= 0);
  }
  if (!ok || !fontWitnessed) return false;
  cache = std::move(read);
  return true;
}

bool Save(const std::string& file, const Cache& cache) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  // The folder and its parents (the cache home itself may not exist yet).
  for (size_t at = file.find('/', 1); at != std::string::npos && at <= slash; at = file.find('/', at + 1)) {
    if (mkdir(file.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  std::string text = std::string(kHeader) + "\n";
  auto onOneLine = [](const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; };
  if (!onOneLine(cache.fontPath)) return false;
  text += "font " + cache.fontPath + "\n";
  for (const Witness& w : cache.witnesses) {
    if (!onOneLine(w.path)) return false;
    text += "witness " + std::to_string(w.size) + " " + std::to_string(w.mtimeNs) + " " + w.path + "\n";
  }
  for (const auto& [size, height] : cache.lineHeights) {
    text += "line " + std::to_string(size) + " " + std::to_string(height) + "\n";
  }
  for (const auto& [key, glyph] : cache.glyphs) {
    text += "glyph " + std::to_string(key.first) + " " + std::to_string(static_cast<uint32_t>(key.second)) + " " +
            std::to_string(glyph.advance) + " " + std::to_string(glyph.width) + " " + std::to_string(glyph.height) +
            " " + MaskToHex(glyph) + "\n";
  }
  const std::string temporary = file + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string DefaultFile() {
  const std::string cacheHome = xdg::CacheHome();
  return cacheHome.empty() ? "" : cacheHome + "/zorb/glyphs";
}

}  // namespace glyph_cache
