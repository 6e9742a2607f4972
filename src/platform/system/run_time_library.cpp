// run_time_library.cpp -- libraries and their functions found at run time, through the dynamic loader.
#include "platform/system/run_time_library.h"

#include <dlfcn.h>

namespace run_time_library {

void* OpenFirst(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  }
  return nullptr;
}

void* Open(std::initializer_list<const char*> names, const char* whatIsMissing, std::string& why) {
  void* library = OpenFirst(names);
  if (!library) why = std::string(whatIsMissing) + " is not installed";
  return library;
}

void* Symbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace run_time_library
