// command_line.h -- what every zorb program says to --help, --version and a command line it cannot follow,
// and the options every game program takes alike (--lang).
#pragma once

#include <functional>
#include <string>

namespace command_line {

// The program's name (as its entry named it for its messages) and version, e.g. "zorb 0.1 (git 1a2b3c4)".
std::string VersionLine();

// Answers --help (the usage) or --version on stdout and returns true when arg is one of them; the
// program then ends with status: 0, or 2 when the answer could not be written (said).
bool AnswerInfoOption(const std::string& arg, const char* usage, int& status);
// From now on --help and --version answer through answer instead of stdout: a program's entry with no
// stdout to write to (zorb.exe started from Explorer shows the answer in a box). nullptr: stdout again.
void AnswerThrough(std::function<void(const std::string& text)> answer);

// Sets the language of the game's texts that --lang names ("en" or "ja"); says in one line why not and
// returns false for any other value (the program then ends with status 2).
bool SetLanguage(const std::string& code);

// Says what is wrong ("PROGRAM: MESSAGE", messages.h), then the usage on stderr; returns 2, the exit
// status for a command line that cannot be followed.
int UsageError(const std::string& message, const char* usage);

}  // namespace command_line
