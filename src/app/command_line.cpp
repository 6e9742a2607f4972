// command_line.cpp -- --help, --version and usage errors, the same for every zorb program.
#include "app/command_line.h"

#include <cstdio>

#include "platform/messages.h"

#ifndef ZORB_VERSION
#define ZORB_VERSION "unknown"
#endif

namespace command_line {

std::string VersionLine() { return messages::Program() + " " + ZORB_VERSION; }

bool AnswerInfoOption(const std::string& arg, const char* usage) {
  if (arg == "--help" || arg == "-h") {
    std::fputs(usage, stdout);
    return true;
  }
  if (arg == "--version") {
    std::printf("%s\n", VersionLine().c_str());
    return true;
  }
  return false;
}

int UsageError(const std::string& message, const char* usage) {
  messages::Say(message);
  // The usage is no message of its own: it goes after, as it stands.
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace command_line
