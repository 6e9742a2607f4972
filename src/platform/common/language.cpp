// language.cpp -- the language the game's texts are drawn in: Japanese, as the game was made, or
// English, where each format of the game's that english_texts.cpp knows is drawn in its English form
// with the same values. The game itself keeps its texts and knows nothing of it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/common/english_texts.h"
#include "platform/common/kit_state.h"
#include "platform/kit_for_tools.h"

namespace kit {
namespace {

// The values of a format's conversions, taken from args as the format's own %d and %s say (the
// compiler checked the game's call against that format), a name in English. False for a format with
// any other conversion: it is then drawn as printf formats it.
bool EnglishValues(const char* format, va_list args, std::vector<std::string>& values) {
  for (const char* at = format; *at; ++at) {
    if (*at != '%') continue;
    const char conversion = *++at;
    if (conversion == 'd') {
      values.push_back(std::to_string(va_arg(args, int)));
    } else if (conversion == 's') {
      const char* name = va_arg(args, const char*);
      values.push_back(NameInEnglish(name ? name : ""));
    } else if (conversion != '%') {
      return false;
    }
  }
  return true;
}

// The English form with each %d and %s replaced by the next value, "%%" by '%'.
std::string Filled(const char* english, const std::vector<std::string>& values) {
  std::string text;
  size_t next = 0;
  for (const char* at = english; *at; ++at) {
    if (at[0] == '%' && (at[1] == 'd' || at[1] == 's')) {
      if (next < values.size()) text += values[next++];
      ++at;
    } else if (at[0] == '%' && at[1] == '%') {
      text += '%';
      ++at;
    } else {
      text += *at;
    }
  }
  return text;
}

std::string PrintfFormatted(const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

void SetLanguage(Language language) { state.settings.language = language; }

bool LanguageOfCode(const std::string& code, Language& language) {
  if (code == "ja") {
    language = Language::kJapanese;
  } else if (code == "en") {
    language = Language::kEnglish;
  } else {
    return false;
  }
  return true;
}

const EnglishText* EnglishFormOf(const char* format) {
  for (const EnglishText& text : kEnglishTextTable) {
    if (std::strcmp(text.japanese, format) == 0) return &text;
  }
  return nullptr;
}

std::string NameInEnglish(const std::string& name) {
  for (const EnglishText& words : kEnglishNameWordTable) {
    if (name.rfind(words.japanese, 0) == 0) return words.english + name.substr(std::strlen(words.japanese));
  }
  return name;
}

std::string TextToDraw(const char* format, va_list args) {
  const EnglishText* english = state.settings.language == Language::kEnglish ? EnglishFormOf(format) : nullptr;
  if (english) {
    va_list values;
    va_copy(values, args);
    std::vector<std::string> filled;
    const bool known = EnglishValues(format, values, filled);
    va_end(values);
    if (known) return Filled(english->english, filled);
  }
  return PrintfFormatted(format, args);
}

}  // namespace kit
