// executable_dir_win32.cpp -- the folder of the running executable on Windows, for finding the media
// folder beside it.
//
// The kit opens its files with the narrow C library functions, which take the system's ANSI code
// page: a folder whose name holds other characters cannot be named that way. Such a folder is given
// by its short (8.3) name, which is plain ASCII; where the volume keeps no short names, the folder
// is not offered and only the working directory is searched.
#include <string>

#include "platform/system/executable_dir.h"
#include "platform/system/windows_api.h"

namespace os {
namespace {

bool IsAscii(const std::wstring& text) {
  for (wchar_t c : text) {
    if (c == 0 || c > 0x7E) return false;
  }
  return true;
}

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace

std::string ExecutableDir() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return "";
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return "";
  std::wstring folder = path.substr(0, slash);
  if (IsAscii(folder)) return Narrow(folder);
  const DWORD needed = GetShortPathNameW(folder.c_str(), nullptr, 0);
  if (needed == 0) return "";
  std::wstring shortName(needed, L'\0');
  const DWORD length = GetShortPathNameW(folder.c_str(), shortName.data(), needed);
  if (length == 0 || length >= needed) return "";
  shortName.resize(length);
  return IsAscii(shortName) ? Narrow(shortName) : "";
}

}  // namespace os
