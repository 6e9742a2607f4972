// command_line.cpp -- --help, --version and usage errors, the same for every zorb program.
#include "app/command_line.h"

#include <cstdio>
#include <utility>

#include "platform/messages.h"

#ifndef ZORB_VERSION
#define ZORB_VERSION "unknown"
#endif

namespace command_line {

namespace {

std::function<void(const std::string&)> answerHook;

void Answer(const std::string& text) {
  if (answerHook) {
    answerHook(text);
  } else {
    std::fputs(text.c_str(), stdout);
  }
}

}  // namespace

std::string VersionLine() { return messages::Program() + " " + ZORB_VERSION; }

bool AnswerInfoOption(const std::string& arg, const char* usage) {
  if (arg == "--help" || arg == "-h") {
    Answer(usage);
    return true;
  }
  if (arg == "--version") {
    Answer(VersionLine() + "\n");
    return true;
  }
  return false;
}

void AnswerThrough(std::function<void(const std::string& text)> answer) { answerHook = std::move(answer); }

int UsageError(const std::string& message, const char* usage) {
  messages::Say(message);
  // The usage is no message of its own: it goes after, as it stands.
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace command_line
