// xdg_folders.cpp -- the XDG base folders from the environment.
#include "platform/system/xdg_folders.h"

#include <cstdlib>

namespace xdg_folders {
namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

std::string BaseFolder(const char* variable, const char* underHome) {
  const char* named = std::getenv(variable);
  if (Absolute(named)) return named;
  const char* home = std::getenv("HOME");
  return Absolute(home) ? std::string(home) + underHome : "";
}

}  // namespace

std::string ConfigHome() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }

}  // namespace xdg_folders
