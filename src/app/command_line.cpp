// command_line.cpp -- --help, --version and usage errors, the same for every zorb program.
#include "app/command_line.h"

#include <cstdio>

#ifndef ZORB_VERSION
#define ZORB_VERSION "unknown"
#endif

namespace command_line {

std::string VersionLine(const std::string& program) { return program + " " + ZORB_VERSION; }

bool AnswerInfoOption(const std::string& program, const std::string& arg, const char* usage) {
  if (arg == "--help" || arg == "-h") {
    std::fputs(usage, stdout);
    return true;
  }
  if (arg == "--version") {
    std::printf("%s\n", VersionLine(program).c_str());
    return true;
  }
  return false;
}

int UsageError(const std::string& program, const std::string& message, const char* usage) {
  std::fprintf(stderr, "%s: %s\n%s", program.c_str(), message.c_str(), usage);
  return 2;
}

}  // namespace command_line
