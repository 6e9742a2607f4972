// executable_dir_linux.cpp -- the folder of the running executable on Linux, for finding the media
// folder beside it. The Linux and the headless backend share it, so that the game and the tools look in
// the same places.
#include <unistd.h>

#include "platform/system/executable_dir.h"

namespace executable_dir {

std::string ExecutableDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return "";  // none, or cut short
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

}  // namespace executable_dir
