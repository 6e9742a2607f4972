// win32_entry.cpp -- the process entry on Windows: a GUI program entered through wWinMain, its arguments
// taken as UTF-16 and handed on in UTF-8.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/zorb_app.h"
#include "platform/system/windows_text.h"
#include "platform/win32/message_boxes.h"

namespace {

UINT consoleCodePage = 0;  // the console's output code page before ours, restored at the end

// A GUI program starts without standard streams. Started from a console, it writes --help and its
// messages there; started with its streams redirected, it keeps them; started from Explorer, it keeps
// them for a box at its end (message_boxes.h).
void UseParentConsole() {
  const bool outMissing = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
  const bool errMissing = GetStdHandle(STD_ERROR_HANDLE) == nullptr;
  if (!outMissing && !errMissing) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (outMissing) std::freopen("CONOUT$", "w", stdout);
  if (errMissing) std::freopen("CONOUT$", "w", stderr);
}

// The messages are UTF-8: a console shows them so while the game runs (a file or pipe takes the bytes
// as they are).
void ConsoleSpeaksUtf8() {
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage == 0 || consoleCodePage == CP_UTF8) return;
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] {
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(consoleCodePage);
  });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  UseParentConsole();
  ConsoleSpeaksUtf8();
  win32::KeepMessagesForTheEnd();
  // The arguments as the C runtime splits them, in UTF-16: the ANSI code page cannot hold every name.
  std::vector<std::string> arguments;
  for (int i = 0; i < __argc; ++i) arguments.push_back(windows_text::Narrow(__wargv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int status = ZorbMain(__argc, argv.data());
  win32::ShowEndBox(status);
  return status;
}
