// web_json.h -- a string as a JSON string, for the answers of the functions the page calls.
#pragma once

#include <cstdio>
#include <string>

namespace web {

// Quotes and backslashes escaped, control characters as \uXXXX; other bytes (UTF-8) as they are.
inline std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace web
