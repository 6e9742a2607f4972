// code_text.h -- what every link code is made of, and how a code is found in a whole link.
//
// A code is written only with the 64 characters that need no escaping anywhere in a link (A-Z a-z 0-9 - _):
//
//   1       the version of the code's payload: one character
//   ...     the payload: its bytes three to four characters (base64url, no padding)
//   QRSTU   the check: 30 bits in five characters, the payload's length in characters (modulo 64), then
//           24 bits of the CRC-32 of the code's kind, the version and the payload
//
// Every version keeps this frame, so that any zorb tells a code from a newer zorb from a damaged one, a
// cut one from a changed one, and a level's code from a recorded game's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace links {

enum class CodeKind { kLevel, kRecording };

// The frame around a payload.
std::string WrapCode(CodeKind kind, char version, const std::vector<uint8_t>& payload);
// The payload of a code of this kind and version, at most longest characters; false, with why in a
// player's words, for anything else.
bool UnwrapCode(const std::string& code, CodeKind kind, char version, size_t longest, std::vector<uint8_t>& payload,
                std::string& why);

// The code that text carries: text itself, or the fragment's code of a link to the page ("https://...
// /#level=CODE", "#watch=CODE", "level=CODE"). False, with why, for a link that carries no code of this kind.
bool CodeInLink(const std::string& text, CodeKind kind, std::string& code, std::string& why);

// True when text reads as a code or a link rather than as a file's name: it names a code in a link's
// fragment, or it is written only with a code's characters and is long enough to be one.
bool LooksLikeCodeOrLink(const std::string& text);

}  // namespace links
