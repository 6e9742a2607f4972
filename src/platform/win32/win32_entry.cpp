// win32_entry.cpp -- the process entry on Windows: a GUI program entered through WinMain.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "app/zorb_app.h"

namespace {

// A GUI program starts without standard streams. Started from a console, it writes --help and its
// messages there; started with its streams redirected, it keeps them.
void UseParentConsole() {
  const bool outMissing = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
  const bool errMissing = GetStdHandle(STD_ERROR_HANDLE) == nullptr;
  if (!outMissing && !errMissing) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (outMissing) std::freopen("CONOUT$", "w", stdout);
  if (errMissing) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  UseParentConsole();
  // The arguments as the C runtime splits them, in the system's code page like a console program's.
  return ZorbMain(__argc, __argv);
}
