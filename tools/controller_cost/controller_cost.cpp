// controller_cost.cpp -- what the controller module costs a process: peak memory, CPU while waiting as the
// window waits (on the watch descriptor, waking at the poll interval), threads and mapped libraries.
//
//   zorb-controller-cost none [SECONDS]            the same waits without the module
//   zorb-controller-cost watch [SECONDS [FOLDER]]  no joystick: the device folder watched, SDL2 not loaded
//   zorb-controller-cost virtual [SECONDS]         SDL2 loaded, one of its virtual controllers attached
#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/linux/controllers/sdl_controllers.h"
#include "platform/linux/controllers/sdl_controllers_internal.h"
#include "platform/messages.h"

namespace {

std::string StatusLine(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return line;
  }
  return key + " unknown";
}

int MappedLibraries() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) files.insert(line.substr(path));
  }
  return static_cast<int>(files.size());
}

int Threads() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A controller of the standard layout, through the SDL2 that the module loaded.
bool AttachVirtualController() {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  auto attach =
      sdl ? reinterpret_cast<decltype(&SDL_JoystickAttachVirtualEx)>(dlsym(sdl, "SDL_JoystickAttachVirtualEx"))
          : nullptr;
  if (!attach) return false;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = "zorb-controller-cost pad";
  return attach(&desc) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  files::OpenClosedStandardStreams();
  messages::SetProgram("zorb-controller-cost");
  const std::string mode = argc > 1 ? argv[1] : "watch";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  if (mode != "none" && mode != "watch" && mode != "virtual") {
    std::fprintf(stderr, "usage: zorb-controller-cost none|watch|virtual [SECONDS [FOLDER]]\n");
    return 2;
  }
  const bool module = mode != "none";
  if (argc > 3) sdl_controllers::UseDeviceFolder(argv[3]);
  if (mode == "virtual") {
    std::string why;
    if (!sdl_controllers::LoadSdlNow(why)) {
      messages::Say(why);
      return 1;
    }
  }
  if (module) sdl_controllers::Open();
  if (mode == "virtual" && !AttachVirtualController()) {
    messages::Say("no virtual controller");
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const double cpuAtStart = CpuSeconds();
  long wakes = 0;
  std::vector<backend::ControllerState> controllers;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    // The window's idle wait: its backstop of 100 ms, or the controllers' poll interval.
    const int64_t interval = module ? sdl_controllers::PollIntervalMicros() : 0;
    pollfd watch{module ? sdl_controllers::WatchDescriptor() : -1, POLLIN, 0};
    poll(&watch, 1, interval > 0 ? static_cast<int>((interval + 999) / 1000) : 100);
    ++wakes;
    controllers.clear();
    if (module) {
      sdl_controllers::Pump();
      backend::ReadControllers(controllers);
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%s: %zu controller(s), %.0f wakes/s, CPU %.2f %% of a core, %s, %d thread(s), %d libraries\n",
              mode.c_str(), controllers.size(), static_cast<double>(wakes) / elapsed,
              100 * (CpuSeconds() - cpuAtStart) / elapsed, StatusLine("VmHWM").c_str(), Threads(), MappedLibraries());
  if (module) sdl_controllers::Close();
  return 0;
}
