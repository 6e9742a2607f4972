// code_text.cpp -- the frame of a link code: its characters, its check, and the fragment of a link.
#include "links/code_text.h"

#include <array>
#include <cstdio>

namespace links {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kCheckCharacters = 5;
constexpr size_t kShortest = 1 + kCheckCharacters;
constexpr uint32_t kCrcBits = 0xFFFFFF;

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

uint32_t Crc32(const std::string& text) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : text) crc = table[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

char KindLetter(CodeKind kind) { return kind == CodeKind::kLevel ? 'L' : 'R'; }
const char* KindWords(CodeKind kind) { return kind == CodeKind::kLevel ? "a level" : "a recorded game"; }
const char* FragmentKey(CodeKind kind) { return kind == CodeKind::kLevel ? "level=" : "watch="; }
CodeKind OtherKind(CodeKind kind) { return kind == CodeKind::kLevel ? CodeKind::kRecording : CodeKind::kLevel; }

// The five check characters of a version and payload written as they are in a code.
std::string CheckOf(CodeKind kind, const std::string& versionAndPayload) {
  const uint64_t check = (static_cast<uint64_t>((versionAndPayload.size() - 1) % 64) << 24) |
                         (Crc32(std::string(1, KindLetter(kind)) + versionAndPayload) & kCrcBits);
  std::string text;
  for (int i = static_cast<int>(kCheckCharacters) - 1; i >= 0; --i) text += kAlphabet[(check >> (6 * i)) & 63];
  return text;
}

uint64_t CheckValue(const std::string& characters) {
  uint64_t value = 0;
  for (char c : characters) value = (value << 6) | static_cast<uint64_t>(ValueOf(c));
  return value;
}

// The bytes that base64url characters stand for; false when no whole bytes could have been written so.
bool BytesOf(const std::string& characters, std::vector<uint8_t>& bytes) {
  if (characters.size() % 4 == 1) return false;
  uint32_t bits = 0;
  int held = 0;
  for (char c : characters) {
    bits = (bits << 6) | static_cast<uint32_t>(ValueOf(c));
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> held));
      bits &= (1u << held) - 1;
    }
  }
  return bits == 0;
}

// The character that starts at byte i of text, as a refusal quotes it: itself where it is printable ASCII;
// itself and its code point where it is a whole UTF-8 character past ASCII (an emoji, a no-break space: a
// link pasted from a page or a mail), so that the player sees what they pasted; else "an unprintable byte".
std::string CharacterShown(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead >= 0x20 && lead < 0x7F) return std::string("\"") + text[i] + "\"";
  const std::string unprintable = "an unprintable byte";
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || i + length > text.size()) return unprintable;
  uint32_t point = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return unprintable;
    point = (point << 6) | (next & 0x3F);
  }
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, surrogates, and the controls of U+0080 to U+009F show nothing a player could read.
  if (point < kLeast[length] || point < 0xA0 || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
    return unprintable;
  }
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(point));
  std::string shown = "\"";
  shown.append(text, i, length);
  return shown + "\" (" + codePoint + ")";
}

}  // namespace

std::string WrapCode(CodeKind kind, char version, const std::vector<uint8_t>& payload) {
  std::string code(1, version);
  uint32_t bits = 0;
  int held = 0;
  for (uint8_t byte : payload) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      code += kAlphabet[(bits >> held) & 63];
    }
    bits &= (1u << held) - 1;
  }
  if (held > 0) code += kAlphabet[(bits << (6 - held)) & 63];
  return code + CheckOf(kind, code);
}

bool UnwrapCode(const std::string& code, CodeKind kind, char version, size_t longest, std::vector<uint8_t>& payload,
                std::string& why) {
  payload.clear();
  if (code.empty()) {
    why = "the code is empty";
    return false;
  }
  for (size_t i = 0; i < code.size(); ++i) {
    if (ValueOf(code[i]) < 0) {
      // Every byte before it is one of a code's characters: i counts characters too.
      why = "character " + std::to_string(i + 1) + " of the code, " + CharacterShown(code, i) +
            ", is not one a code is written with (A-Z a-z 0-9 - _)";
      return false;
    }
  }
  if (code.size() < kShortest) {
    why = "the code is cut short: copy the whole of it";
    return false;
  }
  const std::string body = code.substr(0, code.size() - kCheckCharacters);
  const uint64_t check = CheckValue(code.substr(body.size()));
  const bool wholeLength = (check >> 24) == (body.size() - 1) % 64;
  if (wholeLength && (check & kCrcBits) == (Crc32(std::string(1, KindLetter(OtherKind(kind))) + body) & kCrcBits)) {
    why = std::string("this is the code of ") + KindWords(OtherKind(kind)) + ", not of " + KindWords(kind);
    return false;
  }
  if (code.size() > longest) {
    why = "the code is too long: " + std::to_string(code.size()) + " characters, where the code of " + KindWords(kind) +
          " has at most " + std::to_string(longest);
    return false;
  }
  if (!wholeLength) {
    why = "the code is not whole: a part of it is cut off, or something is added";
    return false;
  }
  if ((check & kCrcBits) != (Crc32(std::string(1, KindLetter(kind)) + body) & kCrcBits)) {
    why = "the code has been changed: its check does not match";
    return false;
  }
  if (code[0] != version) {
    why = std::string("the code is of version ") + code[0] + ", which this zorb does not know (a newer zorb made it)";
    return false;
  }
  if (!BytesOf(body.substr(1), payload)) {
    why = "the code is damaged";
    return false;
  }
  return true;
}

bool CodeInLink(const std::string& text, CodeKind kind, std::string& code, std::string& why) {
  const size_t hash = text.find('#');
  const std::string fragment = hash == std::string::npos ? text : text.substr(hash + 1);
  const std::string key = FragmentKey(kind), otherKey = FragmentKey(OtherKind(kind));
  if (fragment.rfind(key, 0) == 0) {
    code = fragment.substr(key.size());
    return true;
  }
  if (fragment.rfind(otherKey, 0) == 0) {
    why = std::string("the link is to ") + (kind == CodeKind::kLevel ? "watch a game (#watch=)" : "a level (#level=)") +
          ", not to " + (kind == CodeKind::kLevel ? "a level (#level=)" : "watch a game (#watch=)");
    return false;
  }
  if (hash != std::string::npos) {
    why = "the link carries no " + std::string(kind == CodeKind::kLevel ? "level (#level=...)" : "game (#watch=...)");
    return false;
  }
  code = text;
  return true;
}

bool LooksLikeCodeOrLink(const std::string& text) {
  if (text.find("#level=") != std::string::npos || text.find("#watch=") != std::string::npos) return true;
  if (text.rfind("level=", 0) == 0 || text.rfind("watch=", 0) == 0) return true;
  if (text.size() < kShortest) return false;
  for (char c : text) {
    if (ValueOf(c) < 0) return false;
  }
  return true;
}

}  // namespace links
