// executable_dir_linux.cpp -- the folder of the running executable on Linux, for finding the media
// folder beside it.
#include <unistd.h>

#include "platform/backend.h"

namespace backend {

std::string ExecutableDir() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

}  // namespace backend
