// glyph_cache_test.cpp -- the glyph cache's file: what is saved comes back exactly, and a cache whose
// font, renderer or fontconfig files have changed, or that is damaged, is never used.
#include "platform/ttf/glyph_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/ttf/glyphs_ttf.h"

namespace {

namespace fs = std::filesystem;

// Saves a small glyph cache, spoils one thing at a time, and expects Load to refuse it and hand
// back an empty cache. SetUp makes a folder with a font file in it, while absent_ and file_ name
// paths that do not exist yet. Made observes the font and absent_ at the moment it is called, so a
// test has to change them afterwards for the saved witnesses to be out of date. Other tests cover
// paths that cannot be written, the choice of the default path, and a cache filled by the real
// renderer.
class GlyphCache : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(folder_);
    font_ = (folder_ / "font.ttf").string();
    absent_ = (folder_ / "user-fonts").string();
    file_ = (folder_ / "cache" / "zorb" / "glyphs").string();
    // The folder has to exist by now, since an ofstream does not create one. The parents of file_
    // are left out on purpose, so that Save has to make them.
    Write(font_, "a font's bytes");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the bytes are written before the
  // next call looks at the file. Earlier contents are replaced.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A cache as the game makes one: the font and an absent user folder witnessed, glyphs of two sizes
  // (one with no pixels, one whose pixel count is no multiple of four), their line heights.
  glyph_cache::Cache Made() const {
    glyph_cache::Cache cache;
    cache.fontPath = font_;
    // The second witness records that nothing is at absent_, so a folder made there later
    // contradicts the cache just as a changed font does.
    cache.witnesses = {glyph_cache::Observe(font_), glyph_cache::Observe(absent_)};
    // 5 x 3 gives 15 mask entries, three full groups of four and three left over.
    backend::Glyph zo{.width = 5, .height = 3, .advance = 7, .mask = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1}};
    backend::Glyph space{.width = 0, .height = 0, .advance = 6, .mask = {}};
    backend::Glyph one{.width = 1, .height = 1, .advance = 9, .mask = {1}};
    cache.glyphs[{25, U'ゾ'}] = zo;
    cache.glyphs[{25, U' '}] = space;
    cache.glyphs[{18, U'1'}] = one;
    cache.lineHeights = {{18, 19}, {25, 26}};
    return cache;
  }

  // The process id keeps test programs running at the same time out of each other's folder.
  fs::path folder_ = fs::temp_directory_path() / ("zorb-glyph-cache-" + std::to_string(getpid()));
  std::string font_, absent_, file_;
};

bool SameGlyph(const backend::Glyph& a, const backend::Glyph& b) {
  return a.width == b.width && a.height == b.height && a.advance == b.advance && a.mask == b.mask;
}

TEST_F(GlyphCache, WhatIsSavedComesBackExactlyInANewFolder) {
  const glyph_cache::Cache made = Made();
  ASSERT_TRUE(glyph_cache::Save(file_, made));  // the folders cache/zorb did not exist
  glyph_cache::Cache loaded;
  ASSERT_TRUE(glyph_cache::Load(file_, loaded));
  EXPECT_EQ(loaded.fontPath, made.fontPath);
  EXPECT_EQ(loaded.witnesses, made.witnesses);
  EXPECT_EQ(loaded.lineHeights, made.lineHeights);
  // With equal counts, finding each saved key in the loaded map proves that there are no extra
  // ones either.
  ASSERT_EQ(loaded.glyphs.size(), made.glyphs.size());
  for (const auto& [key, glyph] : made.glyphs) {
    // Has to come before the lookup below, because operator[] would insert an empty glyph for a
    // key that is not there.
    ASSERT_TRUE(loaded.glyphs.count(key));
    EXPECT_TRUE(SameGlyph(loaded.glyphs[key], glyph))
        << "size " << key.first << ", U+" << std::hex << static_cast<uint32_t>(key.second);
  }
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file_).parent_path()), fs::directory_iterator{}), 1);
}

TEST_F(GlyphCache, ACacheIsNotUsedOnceAnythingItWasMadeFromHasChangedOrItIsDamaged) {
  const struct {
    const char* what;
    std::function<void(GlyphCache&)> change;
  } cases[] = {
      {"the font rewritten, another size", [](GlyphCache& t) { Write(t.font_, "another font's bytes"); }},
      {"the font touched, same size",
       [](GlyphCache& t) {
         // UTIME_OMIT leaves the access time alone and the second entry sets the modification time
         // to 12345 s and 678 ns. The font's bytes and length stay the same.
         struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
         utimensat(AT_FDCWD, t.font_.c_str(), times, 0);
       }},
      {"the font removed", [](GlyphCache& t) { fs::remove(t.font_); }},
      {"a folder absent then now made", [](GlyphCache& t) { fs::create_directory(t.absent_); }},
      {"another header", [](GlyphCache& t) { Write(t.file_, "zorb glyph cache 0\n" + Read(t.file_).substr(19)); }},
      {"cut short in a glyph's mask",
       [](GlyphCache& t) {
         const std::string text = Read(t.file_);
         Write(t.file_, text.substr(0, text.size() - 3));
       }},
      {"a mask digit that is no digit",
       [](GlyphCache& t) {
         std::string text = Read(t.file_);
         // The last character is kept and the one before it replaced, so the file's length does
         // not give the damage away.
         text[text.size() - 2] = 'x';
         Write(t.file_, text);
       }},
      {"a line it does not know", [](GlyphCache& t) { Write(t.file_, Read(t.file_) + "colour 1 2 3\n"); }},
      {"a glyph of an impossible size", [](GlyphCache& t) { Write(t.file_, Read(t.file_) + "glyph 25 65 9 -1 4 \n"); }},
      {"no font named",
       [](GlyphCache& t) {
         std::string text = Read(t.file_);
         const size_t at = text.find("font ");
         // Erases the whole line with its newline, so the lines around it stay intact: from 19 to
         // a newline at 40, that is 40 + 1 - 19 = 22 characters.
         Write(t.file_, text.erase(at, text.find('\n', at) + 1 - at));
       }},
      {"empty", [](GlyphCache& t) { Write(t.file_, ""); }},
      {"missing", [](GlyphCache& t) { fs::remove(t.file_); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases rewrite or remove the font and create the absent folder. Both are put back
    // before Made observes them, or the new cache would record the leftovers.
    Write(font_, "a font's bytes");
    fs::remove_all(absent_);
    ASSERT_TRUE(glyph_cache::Save(file_, Made()));
    glyph_cache::Cache loaded;
    // The cache must load before the change, so that the refusal afterwards can only come from the
    // change.
    ASSERT_TRUE(glyph_cache::Load(file_, loaded));
    c.change(*this);
    // Loads into the cache that was just filled, so the next check shows that a refused load also
    // clears what was there.
    EXPECT_FALSE(glyph_cache::Load(file_, loaded));
    EXPECT_TRUE(loaded.glyphs.empty() && loaded.fontPath.empty() && loaded.lineHeights.empty());
  }
}

TEST_F(GlyphCache, ACacheThatCannotBeWrittenIsRefusedQuietlyAndLeavesNothing) {
  // A plain file named cache stops the folders cache/zorb from being created, which makes saving
  // to file_ fail.
  Write((folder_ / "cache").string(), "a file where the folder would go");
  const std::string beside = (folder_ / "cache.d").string();
  fs::create_directory(beside);
  // Without the write right the folder can be listed and entered, but no file can be created in
  // it.
  fs::permissions(beside, fs::perms::owner_read | fs::perms::owner_exec);
  // In turn: a parent that cannot be made, a folder that cannot be written, a bare name with no
  // folder part, and a path that is itself a folder.
  const std::string cases[] = {file_, beside + "/glyphs", "glyphs", "/"};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    if (geteuid() == 0 && file.find("cache.d") != std::string::npos) continue;  // root writes there anyway
    testing::internal::CaptureStderr();
    EXPECT_FALSE(glyph_cache::Save(file, Made()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  // The owner's rights come back first, since deleting anything left inside needs the write right.
  fs::permissions(beside, fs::perms::owner_all);
  fs::remove_all(beside);
  // The bare name is relative to the working directory, so a file left by that case would be here.
  EXPECT_FALSE(fs::exists("glyphs"));
}

TEST_F(GlyphCache, ItsFileIsInTheUsersCacheFolder) {
  // An absolute XDG_CACHE_HOME wins, then .cache under HOME, and with neither the path is empty. A
  // nullptr here means the variable is unset.
  const struct {
    const char* cacheHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/cache", "/home/p", "/x/cache/zorb/glyphs"},
      {nullptr, "/home/p", "/home/p/.cache/zorb/glyphs"},
      {"relative/cache", "/home/p", "/home/p/.cache/zorb/glyphs"},  // a relative one is to be ignored
      {nullptr, nullptr, ""},
  };
  const char* savedCacheHome = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. The old
  // pointers are later only tested for null, which tells an unset variable from an empty one.
  const std::string keptCacheHome = savedCacheHome ? savedCacheHome : "", keptHome = savedHome ? savedHome : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    c.cacheHome ? setenv("XDG_CACHE_HOME", c.cacheHome, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    // EXPECT rather than ASSERT, so that a mismatch still reaches the lines that restore the
    // environment.
    EXPECT_EQ(glyph_cache::DefaultFile(), c.expected);
  }
  savedCacheHome ? setenv("XDG_CACHE_HOME", keptCacheHome.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  savedHome ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace

namespace {

// The real renderer and font: a miss renders the glyph asked for and, while the renderer is loaded,
// every digit at that size, so that a score with digits not seen before never loads it again.
TEST(GlyphCacheFilling, AMissCachesEveryDigitOfItsSize) {
  const fs::path file = fs::temp_directory_path() / ("zorb_glyph_digits_" + std::to_string(getpid())) / "glyphs";
  backend::UseGlyphCache(file.string());
  backend::Glyph glyph;
  ASSERT_TRUE(backend::RenderGlyph(U'点', 16, glyph)) << "no usable font on this machine";
  backend::SaveGlyphCache();
  glyph_cache::Cache saved;
  // Reads the file back into a separate cache, so the checks below concern what was saved and not
  // what the renderer holds in memory.
  ASSERT_TRUE(glyph_cache::Load(file.string(), saved));
  EXPECT_TRUE(saved.glyphs.contains({16, U'点'}));
  // Only U'点' was asked for at size 16, so the digits found there come from the filling that goes
  // with a miss.
  for (const char32_t digit : std::u32string_view(U"0123456789")) {
    EXPECT_TRUE(saved.glyphs.contains({16, digit})) << static_cast<char>(digit);
    EXPECT_FALSE(saved.glyphs.contains({24, digit})) << "only the size asked for";
  }
  fs::remove_all(file.parent_path());
}

}  // namespace
