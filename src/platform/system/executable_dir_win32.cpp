// executable_dir_win32.cpp -- the folder of the running executable on Windows, for finding the media
// folder beside it: its full name in UTF-8, whatever characters it holds (the files are opened through
// the wide API).
#include <string>

#include "platform/system/executable_dir.h"
#include "platform/system/windows_api.h"

namespace executable_dir {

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
  return windows_text::Narrow(path.substr(0, slash));
}

}  // namespace executable_dir
