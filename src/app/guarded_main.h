// guarded_main.h -- every program's outermost frame: its standard streams open, the program named once for
// its messages, and an error nobody foresaw said, never left to abort.
#pragma once

#include <exception>
#include <string>

#include "platform/files.h"
#include "platform/messages.h"

// Opens a standard stream the program was started without on the null device (files.h), names the
// program in every message it says (messages.h), runs its body and returns its status; an exception that
// escapes it is said, "PROGRAM: unexpected error: WHAT", and gives status 2.
inline int GuardedMain(const char* program, int (*body)(int, char**), int argc, char** argv) {
  files::OpenClosedStandardStreams();
  messages::SetProgram(program);
  try {
    return body(argc, argv);
  } catch (const std::exception& e) {
    messages::Say(std::string("unexpected error: ") + e.what());
  } catch (...) {
    messages::Say("unexpected error");
  }
  return 2;
}
