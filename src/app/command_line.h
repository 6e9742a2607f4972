// command_line.h -- what every zorb program says to --help, --version and a command line it cannot follow.
#pragma once

#include <string>

namespace command_line {

// The program's name and version, e.g. "zorb 0.1 (git 1a2b3c4)".
std::string VersionLine(const std::string& program);

// Answers --help (the usage) or --version on stdout and returns true when arg is one of them; the
// program then ends with status 0.
bool AnswerInfoOption(const std::string& program, const std::string& arg, const char* usage);

// Says what is wrong ("PROGRAM: MESSAGE"), then the usage, on stderr; returns 2, the exit status for a
// command line that cannot be followed.
int UsageError(const std::string& program, const std::string& message, const char* usage);

}  // namespace command_line
