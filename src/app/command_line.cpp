// command_line.cpp -- --help, --version, usage errors and --lang, the same for every zorb program.
#include "app/command_line.h"

#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/kit_for_tools.h"
#include "platform/messages.h"

#ifndef ZORB_VERSION
#define ZORB_VERSION "unknown"
#endif

namespace command_line {

namespace {

std::function<void(const std::string&)> answerHook;

}  // namespace

std::string VersionLine() { return messages::Program() + " " + ZORB_VERSION; }

bool AnswerInfoOption(const std::string& arg, const char* usage, int& status) {
  const bool help = arg == "--help" || arg == "-h";
  if (!help && arg != "--version") return false;
  const std::string answer = help ? std::string(usage) : VersionLine() + "\n";
  if (answerHook) {
    answerHook(answer);
    status = 0;
    return true;
  }
  files::Output out;
  out.Open("-");
  out.Write(answer);
  status = out.Close() ? 0 : 2;
  return true;
}

bool SetLanguage(const std::string& code) {
  kit::Language language;
  if (!kit::LanguageOfCode(code, language)) {
    messages::Say("--lang takes en (English) or ja (Japanese), not " + code);
    return false;
  }
  kit::SetLanguage(language);
  return true;
}

void AnswerThrough(std::function<void(const std::string& text)> answer) { answerHook = std::move(answer); }

int UsageError(const std::string& message, const char* usage) {
  messages::Say(message);
  // The usage is no message of its own: it goes after, as it stands.
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace command_line
