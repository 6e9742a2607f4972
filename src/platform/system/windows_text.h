// windows_text.h -- UTF-8, the programs' text everywhere, to and from UTF-16, the Windows API's.
#pragma once

#include <string>

namespace windows_text {

// UTF-8 to UTF-16, for the wide-character API; malformed bytes become U+FFFD.
std::wstring Widen(const std::string& utf8);
// UTF-16 from the wide-character API to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(const std::wstring& utf16);

}  // namespace windows_text
