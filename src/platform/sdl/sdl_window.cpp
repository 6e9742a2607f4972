// sdl_window.cpp -- the window on SDL2: opening it, its messages and activation, fullscreen, and the
// present.
//
// The back buffer goes to the window through SDL's window surface, scaled there by our own
// nearest-neighbour scaler: only the rows that changed since the last frame are scaled and sent, which
// costs less than a renderer's texture upload of the whole window, and pacing is the common half's
// frame clock.
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/ttf/glyph_cache.h"
#include "platform/ttf/glyphs_ttf.h"

extern const unsigned char kIconResource102[];
extern const size_t kIconResource102Size;

namespace backend {
namespace {

SDL_Window* window = nullptr;
bool closed = false;
bool active = true;
bool fullscreen = false;
bool cursorHidden = false;

// Before the window is shown its frame is unknown on X11: room for a usual title bar and border.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

// The picture last presented, which the kit keeps until the next present: shown again at a new size.
const uint32_t* shownPixels = nullptr;
// The window surface that has the whole of the picture, borders and all, and its size (a new surface may
// come at the old one's address).
SDL_Surface* drawnSurface = nullptr;
int drawnWidth = 0;
int drawnHeight = 0;
std::vector<uint32_t> staging;  // for a window surface whose pixels are not 0x00RRGGBB
std::vector<SDL_Rect> updateRects;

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

// The picture's place in the window as it is now.
fit::Rect PictureNow() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return fit::PicturePlace(width, height);
}

// In fullscreen the pointer is hidden while it is over the picture.
void UpdateCursor(int x, int y) {
  const fit::Rect place = PictureNow();
  const bool hide =
      fullscreen && x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
  if (hide != cursorHidden) SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  cursorHidden = hide;
}

void UpdateCursorWherever() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  UpdateCursor(x, y);
}

// The changed rows of the picture into the window surface; all of it, borders too, when whole is asked or
// the surface is not the one drawn last. Returns false when there is no surface to draw into.
bool DrawRows(const std::vector<RowSpan>& changed, bool& whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  const fit::Rect place = fit::PicturePlace(surface->w, surface->h);
  whole = whole || surface != drawnSurface || surface->w != drawnWidth || surface->h != drawnHeight;
  SDL_LockSurface(surface);
  if (surface->format->format != SDL_PIXELFORMAT_RGB888) {
    staging.resize(static_cast<size_t>(surface->w) * surface->h);
    fit::ScaleAll(shownPixels, staging.data(), surface->w * 4, surface->w, surface->h, place);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, staging.data(), surface->w * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    whole = true;
  } else if (whole) {
    fit::ScaleAll(shownPixels, static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h, place);
  } else {
    for (const RowSpan& rows : changed) {
      fit::ScaleRows(shownPixels, rows.first, rows.end, static_cast<uint32_t*>(surface->pixels), surface->pitch, place);
    }
  }
  SDL_UnlockSurface(surface);
  drawnSurface = surface;
  drawnWidth = surface->w;
  drawnHeight = surface->h;
  return true;
}

// The last picture again, wholly: the window's size has changed, or it switched to or from fullscreen.
void Redraw() {
  if (!window || !shownPixels) return;
  bool whole = true;
  if (DrawRows({}, whole)) SDL_UpdateWindowSurface(window);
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
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Redraw();  // however long the game waits before its next frame
          UpdateCursorWherever();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      UpdateCursor(event.motion.x, event.motion.y);
      break;
    default:
      sdl::HandleInputEvent(event);
      break;
  }
}

// The multiple the window opens at: the player's, or the largest that fits the display it opens on.
int StartingScale(const WindowSettings& settings) {
  if (settings.scale > 0) return settings.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return fit::StartingScale(usable.w, usable.h, kFrameAllowanceWidth, kFrameAllowanceHeight);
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
  const int scale = StartingScale(settings);
  fullscreen = settings.fullscreen;
  window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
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
  UseGlyphCache(glyph_cache::DefaultFile());
  StartFontSearch();
  cursorHidden = false;
  UpdateCursorWherever();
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
  drawnSurface = nullptr;
  shownPixels = nullptr;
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
  // Input changes only with an event, so waiting for one costs nothing and loses nothing (with a
  // controller attached SDL itself polls it every millisecond, and wakes us on its changes); a signal's
  // quit event wakes the wait too. The timeout is only a backstop, long enough that a game waiting
  // for keys to be let go wakes no more often than one showing its frames.
  WaitForEvents(NowMicros() + 100'000);
}

bool WindowClosed() { return closed; }
bool WindowActive() { return active; }

bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed) {
  if (!window) return false;
  // Only the rows that changed since the last frame are scaled and sent: during play most of the maze
  // stands still, and the title not at all.
  bool whole = shownPixels == nullptr;
  shownPixels = pixels;
  bool sent = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const bool sameSurface = surface && surface == drawnSurface && surface->w == drawnWidth && surface->h == drawnHeight;
  const bool nothingNew = !whole && changed.empty() && sameSurface;
  if (surface && !nothingNew && DrawRows(changed, whole)) {
    if (whole) {
      sent = SDL_UpdateWindowSurface(window) == 0;
    } else {
      const fit::Rect place = fit::PicturePlace(surface->w, surface->h);
      updateRects.clear();
      for (const RowSpan& rows : changed) {
        int top = 0, bottom = 0;
        fit::CoveredRows(place, rows.first, rows.end, top, bottom);
        if (bottom > top) updateRects.push_back({place.x, top, place.width, bottom - top});
      }
      sent = !updateRects.empty() &&
             SDL_UpdateWindowSurfaceRects(window, updateRects.data(), static_cast<int>(updateRects.size())) == 0;
    }
  }
  // The controllers first: the audio device's thread starts SDL's audio once let, and two subsystem
  // starts must not overlap.
  sdl::OpenControllers();
  sdl::LetAudioOpen();
  // After the frame is out: a new screen's glyphs are written while the game waits for its next beat.
  if (sent) SaveGlyphCache();
  return sent;
}

void SetFullscreen(bool on) {
  if (!window || SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen = on;
  UpdateCursorWherever();
}

bool Fullscreen() { return fullscreen; }

}  // namespace backend
