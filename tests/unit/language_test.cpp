// language_test.cpp -- the game's texts in English: each of the game's formats drawn in its English form
// with the same values, a maze's name in English words, any other text as given, the setting kept from
// one session to the next; a table a translator can get wrong in no way that reaches the screen, with
// every Japanese text of the game's sources in it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/atlas/built_in_atlas.h"
#include "platform/common/english_texts.h"

namespace {

class Language : public HeadlessKit {
 protected:
  // The setting outlives the session: the next test starts in Japanese, whatever this one left.
  void TearDown() override {
    kit::SetLanguage(kit::Language::kJapanese);
    HeadlessKit::TearDown();
  }
};

std::vector<uint32_t> Screen() {
  return std::vector<uint32_t>(kit::BackBuffer(), kit::BackBuffer() + kit::kScreenWidth * kit::kScreenHeight);
}

// The picture of a text drawn as it stands, by a format the table does not know.
std::vector<uint32_t> Literal(int size, const std::string& text) {
  kit::SetLanguage(kit::Language::kJapanese);
  ClearDrawScreen();
  SetFontSize(size);
  DrawFormatString(40, 200, GetColor(255, 0, 0), "%s", text.c_str());
  return Screen();
}

// The picture the game's call draws in a language.
std::vector<uint32_t> Drawn(kit::Language language, int size, const std::function<void()>& draw) {
  kit::SetLanguage(language);
  ClearDrawScreen();
  SetFontSize(size);
  draw();
  kit::SetLanguage(kit::Language::kJapanese);
  return Screen();
}

TEST_F(Language, EachOfTheGamesTextsIsDrawnInEnglishWithItsValues) {
  constexpr unsigned kRed = 0xFF0000;
  struct Case {
    const char* what;
    int size;
    std::function<void()> draw;  // the game's call, at (40, 200)
    const char* japanese;        // what it draws in Japanese
    const char* english;         // and in English
  };
  const Case cases[] = {
      {"a title label", 25, [] { DrawFormatString(40, 200, kRed, "レベル2(Xキー)"); }, "レベル2(Xキー)", "Level 2 (X)"},
      {"the dot count's prompt", 18, [] { DrawFormatString(40, 200, kRed, "スペースで決定"); }, "スペースで決定",
       "Space to play"},
      {"the score in play", 18, [] { DrawFormatString(40, 200, kRed, "現在%d点", 1150); }, "現在1150点", "Score 1150"},
      {"a coordinate", 18, [] { DrawFormatString(40, 200, kRed, "横 座標%d", 608); }, "横 座標608", "X 608"},
      {"the result's score", 35, [] { DrawFormatString(40, 200, kRed, "%d点", 3150); }, "3150点", "3150"},
      {"a level file's name", 25, [] { DrawFormatString(40, 200, kRed, "レベル: %s", "my maze.txt"); },
       "レベル: my maze.txt", "Level: my maze.txt"},
      {"today's maze", 25, [] { DrawFormatString(40, 200, kRed, "レベル: %s", "今日の迷路 2027-01-15 ★★★★★"); },
       "レベル: 今日の迷路 2027-01-15 ★★★★★", "Level: Today's maze 2027-01-15 ★★★★★"},
      {"a maze by its seed", 25, [] { DrawFormatString(40, 200, kRed, "レベル: %s", "迷路 #48213 ★★"); },
       "レベル: 迷路 #48213 ★★", "Level: Maze #48213 ★★"},
      // A maze's words only where a name starts with them, as a maze's name does.
      {"a name with a maze's words inside", 25, [] { DrawFormatString(40, 200, kRed, "レベル: %s", "my 迷路 #1.txt"); },
       "レベル: my 迷路 #1.txt", "Level: my 迷路 #1.txt"},
      {"the arrow", 18, [] { DrawFormatString(40, 200, kRed, "→"); }, "→", "→"},
      // Texts the table does not know are drawn as given, in either language.
      {"a count", 18, [] { DrawFormatString(40, 200, kRed, "%d", 60); }, "60", "60"},
      {"a format of no game's", 18, [] { DrawFormatString(40, 200, kRed, "現在%d点!", 5); }, "現在5点!", "現在5点!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drawn(kit::Language::kJapanese, c.size, c.draw), Literal(c.size, c.japanese)) << c.what << " in Japanese";
    EXPECT_EQ(Drawn(kit::Language::kEnglish, c.size, c.draw), Literal(c.size, c.english)) << c.what << " in English";
  }
}

// A setting made before DxLib_Init, as --lang makes it: no session's start or end sets it back.
TEST_F(Language, TheLanguageIsKeptFromOneSessionToTheNext) {
  const auto label = [] { DrawFormatString(40, 200, GetColor(255, 0, 0), "レベル1(Zキー)"); };
  const std::vector<uint32_t> english = Literal(25, "Level 1 (Z)");
  DxLib_End();
  kit::SetLanguage(kit::Language::kEnglish);
  ASSERT_EQ(DxLib_Init(), 0);
  ClearDrawScreen();
  SetFontSize(25);
  label();
  EXPECT_EQ(Screen(), english) << "the language asked for before DxLib_Init";
  DxLib_End();
  ASSERT_EQ(DxLib_Init(), 0);
  ClearDrawScreen();
  SetFontSize(25);
  label();
  EXPECT_EQ(Screen(), english) << "the language after another session";
}

TEST_F(Language, OnlyEnAndJaNameALanguage) {
  const struct {
    const char* code;
    bool known;
    kit::Language language;
  } cases[] = {{"en", true, kit::Language::kEnglish},
               {"ja", true, kit::Language::kJapanese},
               {"EN", false, {}},
               {"en-US", false, {}},
               {"", false, {}},
               {"english", false, {}}};
  for (const auto& c : cases) {
    kit::Language language = kit::Language::kJapanese;
    EXPECT_EQ(kit::LanguageOfCode(c.code, language), c.known) << c.code;
    if (c.known) {
      EXPECT_EQ(language, c.language) << c.code;
    }
  }
}

// The conversions of a format in order ("ds" for "%d ... %s"), '?' for any other.
std::string Conversions(const std::string& format) {
  std::string found;
  for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 2)) {
    const char conversion = at + 1 < format.size() ? format[at + 1] : '?';
    if (conversion != '%') found += conversion == 'd' || conversion == 's' ? conversion : '?';
  }
  return found;
}

// What a translator may write wrong: a value left out, swapped or of another kind, a text the game does
// not give, a character the glyph atlas cannot draw (a curly apostrophe, an accented letter).
TEST_F(Language, EveryEnglishFormTakesTheValuesOfItsTextAndHasItsGlyphs) {
  std::set<std::string> japanese;
  std::vector<const kit::EnglishText*> all;
  for (const kit::EnglishText& text : kit::kEnglishTextTable) all.push_back(&text);
  for (const kit::EnglishText& words : kit::kEnglishNameWordTable) all.push_back(&words);
  for (const kit::EnglishText* text : all) {
    SCOPED_TRACE(text->japanese);
    EXPECT_TRUE(japanese.insert(text->japanese).second) << "twice in the table";
    EXPECT_EQ(Conversions(text->english), Conversions(text->japanese));
    EXPECT_EQ(Conversions(text->japanese).find('?'), std::string::npos) << "a value other than %d or %s";
    if (std::string(text->english) == text->japanese) continue;  // a sign, the same in both
    for (const char* at = text->english; *at; ++at) {
      const auto byte = static_cast<unsigned char>(*at);
      backend::Glyph glyph;
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F && atlas::BuiltInGlyph(byte, 25, glyph))
          << "no glyph for the byte " << static_cast<int>(byte) << " of \"" << text->english << "\"";
    }
  }
  EXPECT_EQ(Conversions("%d%%%s%5d"), "ds?");
}

// The format of each DrawFormatString call in the game's sources: the first string literal after it.
std::set<std::string> GameFormats() {
  std::set<std::string> formats;
  for (const char* half : {"shell", "maze", "actors", "screens"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZORB_SOURCE_DIR) + "/src/" + half)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      for (size_t call = source.find("DrawFormatString("); call != std::string::npos;
           call = source.find("DrawFormatString(", call + 1)) {
        const size_t open = source.find('"', call);
        const size_t close = source.find('"', open + 1);
        if (open != std::string::npos && close != std::string::npos) {
          formats.insert(source.substr(open + 1, close - open - 1));
        }
      }
    }
  }
  return formats;
}

// A text added to the game has its English form, and the table holds no text the game has stopped giving.
TEST_F(Language, EveryJapaneseTextOfTheGameHasItsEnglishFormAndNoOther) {
  const std::set<std::string> formats = GameFormats();
  for (const std::string& format : formats) {
    const bool japanese = std::any_of(format.begin(), format.end(), [](char c) { return c & 0x80; });
    if (japanese) {
      EXPECT_NE(kit::EnglishFormOf(format.c_str()), nullptr) << format << " has no English form";
    }
  }
  for (const kit::EnglishText& text : kit::kEnglishTextTable) {
    EXPECT_EQ(formats.count(text.japanese), 1u) << text.japanese << " is no text of the game's";
  }
}

}  // namespace
