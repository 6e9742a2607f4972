// run_time_library.h -- a shared library loaded when first needed rather than when the game starts, and
// its functions found by name: one way for every library the backends load late (ALSA, libmpg123, SDL2 for
// the controllers).
#pragma once

#include <initializer_list>
#include <string>

namespace run_time_library {

// The first of the names the loader finds, or null; a library stays loaded for the rest of the run.
void* OpenFirst(std::initializer_list<const char*> names);
// OpenFirst, with why set when none of the names can be loaded: "<what> is not installed" when the
// loader finds none of them, else "<what> cannot be loaded: " and the loader's reason (too many open
// files, a library of another machine, a function it lacks).
void* Open(std::initializer_list<const char*> names, const char* what, std::string& why);
// A function (or any symbol) of the library or the libraries it brought in; null when there is none.
void* Symbol(void* library, const char* name);

// Sets into to the library's function name; false, with why, when the library has none.
template <typename Function>
bool Find(void* library, const char* libraryName, const char* name, Function& into, std::string& why) {
  into = reinterpret_cast<Function>(Symbol(library, name));
  if (!into) why = std::string(libraryName) + " has no " + name;
  return into != nullptr;
}

}  // namespace run_time_library
