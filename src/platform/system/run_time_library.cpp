// run_time_library.cpp -- libraries and their functions found at run time, through the dynamic loader.
#include "platform/system/run_time_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

namespace run_time_library {

void* OpenFirst(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  }
  return nullptr;
}

void* Open(std::initializer_list<const char*> names, const char* what, std::string& why) {
  // The loader's reason for each name, kept when it is not that the file is missing.
  std::string reason;
  for (const char* name : names) {
    if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
    const char* said = dlerror();
    const std::string text = said ? said : "";
    const std::string missing = std::strerror(ENOENT);
    if (reason.empty() && text.size() >= missing.size() &&
        text.compare(text.size() - missing.size(), missing.size(), missing) != 0) {
      reason = text;
    }
  }
  why = reason.empty() ? std::string(what) + " is not installed" : std::string(what) + " cannot be loaded: " + reason;
  return nullptr;
}

void* Symbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace run_time_library
