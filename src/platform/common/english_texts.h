// english_texts.h -- the game's texts and their English forms (english_texts.cpp, the table a translator
// reads), and the language they are drawn in (language.cpp).
#pragma once

#include <cstdarg>
#include <span>
#include <string>

namespace kit {

struct EnglishText {
  const char* japanese;  // as the game gives it, to the byte
  const char* english;   // drawn in its place, with the same %d and %s in the same order
};

// The game's formats, as DrawFormatString is given them, with their English forms.
extern const std::span<const EnglishText> kEnglishTextTable;
// The first words of a generated maze's name, where a level's name is a %s of a format above.
extern const std::span<const EnglishText> kEnglishNameWordTable;

// The English form of one of the game's formats, or nullptr when the table has none.
const EnglishText* EnglishFormOf(const char* format);
// A level's name in English: a generated maze's first words in English, any other name as it is.
std::string NameInEnglish(const std::string& name);
// The text to draw for DrawFormatString's format and arguments: in English, when English is asked for
// and the format is one of the game's, else formatted as printf does (cut at 1023 bytes).
std::string TextToDraw(const char* format, va_list args);

}  // namespace kit
