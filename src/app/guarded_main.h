// guarded_main.h -- every program's outermost frame: an error nobody foresaw is said, never left to abort.
#pragma once

#include <cstdio>
#include <exception>

// Runs the program's body and returns its status; an exception that escapes it is said on stderr,
// "PROGRAM: unexpected error: WHAT", and gives status 2.
inline int GuardedMain(const char* program, int (*body)(int, char**), int argc, char** argv) {
  try {
    return body(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: unexpected error: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected error\n", program);
  }
  return 2;
}
