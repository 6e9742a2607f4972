// sdl_main.cpp -- the process entry on Linux: starts the game and ends with its result.
#include <cstdio>
#include <cstring>

#include "platform/kit.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: zorb\nA maze game: Z, X, C or Q choose a level, arrows move, Space decides, Esc quits.\n");
      return 0;
    }
    std::fprintf(stderr, "zorb: unknown option %s (try --help)\n", argv[i]);
    return 2;
  }
  return WinMain();
}
