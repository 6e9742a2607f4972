// sdl_window.cpp -- the window on SDL2: opening it, its messages and activation, and the present.
//
// The back buffer goes to the window through SDL's window surface: for one 640 x 480 picture a frame
// this costs less than a renderer's texture upload, and pacing is the common half's frame clock.
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/ttf/glyphs_ttf.h"

extern const unsigned char kIconResource102[];
extern const size_t kIconResource102Size;

namespace backend {
namespace {

SDL_Window* window = nullptr;
bool closed = false;
bool active = true;

// The icon resource as a surface whose magenta (128, 0, 128) pixels are transparent.
SDL_Surface* LoadIcon(int iconId) {
  if (iconId != 102) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(kIconResource102, static_cast<int>(kIconResource102Size));
  SDL_Surface* bmp = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!bmp) return nullptr;
  SDL_Surface* icon = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(bmp);
  if (!icon) return nullptr;
  SDL_LockSurface(icon);
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + static_cast<size_t>(y) * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      if ((row[x] & 0xFFFFFF) == 0x800080) row[x] = 0;
    }
  }
  SDL_UnlockSurface(icon);
  return icon;
}

// Video drivers that show nothing a player could see; SDL falls back to them when no display is
// reachable, and a game in an invisible window would only wait for ever.
bool ShowsNothing(const char* driver) {
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "evdev") == 0;
}

// Starts the first video driver that reaches a display; SDL_VIDEODRIVER, when set, is obeyed as is (set
// but empty, it counts as unset). Each driver is started as SDL's video subsystem, so that SDL_Quit
// stops it again.
bool StartVideo(std::string& why) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return false;
  }
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    why = SDL_GetError();
    return false;
  }
  why = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (ShowsNothing(driver)) continue;
    // Without a Wayland socket the Wayland library only prints an error of its own.
    if (SDL_strcmp(driver, "wayland") == 0 && !SDL_getenv("WAYLAND_DISPLAY")) continue;
    // Overriding: an empty SDL_VIDEODRIVER in the environment would win over a hint of normal priority.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (SDL_strcmp(driver, "x11") == 0 && SDL_getenv("DISPLAY")) why = SDL_GetError();
  }
  return false;
}

void UpdateWindow() {
  if (window) SDL_UpdateWindowSurface(window);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed = true;  // also what SIGINT and SIGTERM become
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          active = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          active = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          UpdateWindow();  // the window keeps showing the last frame while the game waits
          break;
        default:
          break;
      }
      break;
    default:
      sdl::HandleInputEvent(event);
      break;
  }
}

}  // namespace

bool Open(const WindowSettings& settings, std::string& why) {
  // The window surface straight through X11 shared memory: SDL would otherwise route it through an
  // OpenGL renderer, which on a machine without a GPU is a software rasteriser costing a core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a session bus, libdbus would fork dbus-launch to start one: a daemon the game has no use
  // for, and a fork that costs start-up time. A session that has a bus names it, and is left alone.
  SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // The game takes keys, never typed text, so the X input method needs no compose table; reading the
  // locale's (thousands of lines) would take half the time it takes to open the display.
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 1);
  std::string videoWhy;
  if (!StartVideo(videoWhy)) {
    why = "cannot open a window: " + videoWhy;
    SDL_Quit();
    return false;
  }
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                            kScreenHeight, SDL_WINDOW_HIDDEN);
  if (!window) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  if (SDL_Surface* icon = LoadIcon(settings.iconId)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_ShowWindow(window);
  StartFontSearch();
  closed = false;
  active = true;  // until the window manager says otherwise: without one, no focus events come
  sdl::OpenInput();
  sdl::StartAudio();
  return true;
}

void Close() {
  sdl::CloseAudio();
  sdl::CloseInput();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
}

void Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void WaitForEvents(int64_t deadline) {
  int64_t left = deadline - NowMicros();
  if (left <= 0) return Pump();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>((left + 999) / 1000))) HandleEvent(event);
  Pump();
}

void IdlePoll() {
  // Input changes only with an event, so waiting for one costs nothing and loses nothing; the
  // timeout only bounds how long a signal could go unnoticed.
  WaitForEvents(NowMicros() + 10'000);
}

bool WindowClosed() { return closed; }
bool WindowActive() { return active; }

void Present(const uint32_t* pixels) {
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return;
  SDL_LockSurface(surface);
  const int rows = surface->h < kScreenHeight ? surface->h : kScreenHeight;
  if (surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->w >= kScreenWidth) {
    for (int y = 0; y < rows; ++y) {
      std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                  pixels + static_cast<size_t>(y) * kScreenWidth, kScreenWidth * sizeof(uint32_t));
    }
  } else {
    SDL_ConvertPixels(kScreenWidth, rows, SDL_PIXELFORMAT_RGB888, pixels, kScreenWidth * sizeof(uint32_t),
                      surface->format->format, surface->pixels, surface->pitch);
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  sdl::LetAudioOpen();
}

}  // namespace backend
