// glyph_cache.h -- rendered glyphs kept on disk between runs, so that a start finds the title's texts
// without loading a font renderer or asking fontconfig. A cache is used only while every file it was
// made from (the font, the renderer's libraries, fontconfig's configuration and caches) is exactly as
// it was then; otherwise it is thrown away and made again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace glyph_cache {

// A file or folder as seen at one moment; size -1 when it did not exist.
struct Witness {
  std::string path;
  int64_t size = -1;
  int64_t mtimeNs = 0;
  bool operator==(const Witness&) const = default;
};
Witness Observe(const std::string& path);

struct Cache {
  std::string fontPath;
  std::vector<Witness> witnesses;
  std::map<std::pair<int, char32_t>, backend::Glyph> glyphs;  // by pixel size and character
  std::map<int, int> lineHeights;                             // by pixel size
};

// Reads the cache in file. False, with the cache left empty, when the file is missing, unreadable or
// malformed, or when any witness has changed since it was written.
bool Load(const std::string& file, Cache& cache);

// Writes the cache to file (through a temporary file renamed into place, so a reader never sees half of
// one), making its folder if need be. False when it cannot be written: a cache is never worth an error.
bool Save(const std::string& file, const Cache& cache);

// $XDG_CACHE_HOME/zorb/glyphs, else ~/.cache/zorb/glyphs; empty when neither variable is set.
std::string DefaultFile();

}  // namespace glyph_cache
