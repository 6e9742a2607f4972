// win32_window.cpp -- the window on the Windows API: its class and icon, its messages, activation and
// closing, its size and fullscreen, and the present of the back buffer.
//
// The picture is scaled by our own nearest-neighbour scaler into a DIB section the size of the client
// area, which the window's paint copies as it is: the same pixels as on every other platform, and only
// the rows that changed since the last frame are scaled and copied again.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/win32/win32_internal.h"
// After windows.h: the input method's calls.
#include <imm.h>

namespace backend {
namespace {

constexpr wchar_t kWindowClass[] = L"ZorbGameWindow";
// A caption with the system menu, a sizing border and the minimise and maximise boxes.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
// Fullscreen: a borderless window over the whole monitor, at the desktop's own resolution.
constexpr DWORD kFullscreenStyle = WS_POPUP;

// Everything the window holds, with one reset when it closes.
struct State {
  HWND window = nullptr;
  bool closed = false;
  bool active = false;
  bool fullscreen = false;
  WINDOWPLACEMENT windowedPlacement{};  // where the window goes back to from fullscreen
  // The frame last presented, which the kit keeps until the next present: drawn again at another size.
  const uint32_t* shownPixels = nullptr;
  // The client area as the window shows it: the scaled picture and its black borders.
  HDC canvasDC = nullptr;
  HBITMAP canvasBitmap = nullptr;
  HGDIOBJ canvasFormerBitmap = nullptr;
  uint32_t* canvasPixels = nullptr;
  int canvasWidth = 0;
  int canvasHeight = 0;
  bool displayKeptOn = false;
};
State state;

// While the player plays (the window in front), a game steered with a pad touches neither keyboard nor
// mouse: the display and the screensaver must not take that for an absent player.
void KeepDisplayOn(bool on) {
  if (on == state.displayKeptOn) return;
  state.displayKeptOn = on;
  SetThreadExecutionState(on ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}

SIZE ClientSize() {
  RECT client{};
  GetClientRect(state.window, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

void FreeCanvas() {
  if (state.canvasDC) SelectObject(state.canvasDC, state.canvasFormerBitmap);
  if (state.canvasBitmap) DeleteObject(state.canvasBitmap);
  if (state.canvasDC) DeleteDC(state.canvasDC);
  state.canvasDC = nullptr;
  state.canvasBitmap = nullptr;
  state.canvasPixels = nullptr;
  state.canvasWidth = state.canvasHeight = 0;
}

// A canvas of the client area's size with the whole picture drawn; false while there is none (minimised).
bool FitCanvas() {
  const SIZE size = ClientSize();
  if (size.cx <= 0 || size.cy <= 0 || !state.window) return false;
  if (size.cx == state.canvasWidth && size.cy == state.canvasHeight) return true;
  FreeCanvas();
  void* bits = nullptr;
  state.canvasBitmap = windows_api::CreatePixelBitmap(size.cx, size.cy, bits);
  state.canvasDC = state.canvasBitmap ? CreateCompatibleDC(nullptr) : nullptr;
  if (!state.canvasDC) {
    FreeCanvas();
    return false;
  }
  state.canvasFormerBitmap = SelectObject(state.canvasDC, state.canvasBitmap);
  state.canvasPixels = static_cast<uint32_t*>(bits);
  state.canvasWidth = size.cx;
  state.canvasHeight = size.cy;
  if (state.shownPixels) {
    screen_fit::ScaleAll(state.shownPixels, state.canvasPixels, state.canvasWidth * 4, state.canvasWidth,
                         state.canvasHeight, screen_fit::PicturePlace(state.canvasWidth, state.canvasHeight));
  } else {
    std::fill_n(state.canvasPixels, static_cast<size_t>(state.canvasWidth) * state.canvasHeight,
                0u);  // black until the first frame
  }
  return true;
}

void ShowFrame(HDC dc, int top, int bottom) {
  if (!FitCanvas()) return;
  BitBlt(dc, 0, top, state.canvasWidth, bottom - top, state.canvasDC, 0, top, SRCCOPY);
}

// The monitor the window is on, in its pixels (the process is aware of each monitor's DPI).
MONITORINFO MonitorOf(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info);
  return info;
}

// The size of the frame around a client area, at the window's DPI where the system can tell.
SIZE FrameSize(HWND hwnd) {
  RECT rect{0, 0, kScreenWidth, kScreenHeight};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  using DpiForWindow = UINT(WINAPI*)(HWND);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto adjust = windows_api::DllFunction<AdjustForDpi>(user32, "AdjustWindowRectExForDpi");
  auto dpiOf = windows_api::DllFunction<DpiForWindow>(user32, "GetDpiForWindow");
  if (!adjust || !dpiOf || !adjust(&rect, kWindowStyle, FALSE, 0, dpiOf(hwnd))) {
    AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  }
  return SIZE{rect.right - rect.left - kScreenWidth, rect.bottom - rect.top - kScreenHeight};
}

// The monitor the window is on, as the kit's rules take it, in its pixels.
screen_fit::Monitor MonitorFacts(HWND hwnd) {
  const MONITORINFO info = MonitorOf(hwnd);
  auto rect = [](const RECT& r) { return screen_fit::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; };
  return screen_fit::Monitor{rect(info.rcMonitor), rect(info.rcWork)};
}

// The top-left corners of the game's other windows (another zorb.exe's) that are on the screen.
std::vector<screen_fit::Rect> OtherGameWindows() {
  std::vector<screen_fit::Rect> corners;
  for (HWND other = nullptr; (other = FindWindowExW(nullptr, other, kWindowClass, nullptr)) != nullptr;) {
    RECT rect{};
    if (other == state.window || !IsWindowVisible(other) || IsIconic(other) || !GetWindowRect(other, &rect)) continue;
    corners.push_back(screen_fit::Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  }
  return corners;
}

// The window where the kit's rule opens it on its monitor, cascaded from the game's windows already open
// there: a second zorb.exe leaves the first one's title bar in sight.
void PlaceAtStart(int requestedScale) {
  const SIZE frame = FrameSize(state.window);
  const screen_fit::Monitor monitor = MonitorFacts(state.window);
  const screen_fit::Rect centred = screen_fit::OpeningPlace(monitor, requestedScale, frame.cx, frame.cy);
  // The title bar and the border above the client area: the frame's height less the bottom border.
  const int titleBar = frame.cy - frame.cx / 2;
  const screen_fit::Rect place =
      screen_fit::CascadedPlace(centred, OtherGameWindows(), monitor, titleBar, frame.cx, frame.cy);
  SetWindowPos(state.window, nullptr, place.x, place.y, place.width + frame.cx, place.height + frame.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// In fullscreen the pointer is hidden while it is over the picture.
bool HideCursorHere() {
  if (!state.fullscreen) return false;
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(state.window, &at);
  const SIZE size = ClientSize();
  const screen_fit::Rect place = screen_fit::PicturePlace(size.cx, size.cy);
  return at.x >= place.x && at.x < place.x + place.width && at.y >= place.y && at.y < place.y + place.height;
}

// Active: ours is the foreground window and not minimised. Until it is, the game stands still.
void UpdateActive() { state.active = state.window && GetForegroundWindow() == state.window && !IsIconic(state.window); }

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  win32::ObserveInputMessage(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      state.closed = true;  // the game ends its loop; the window goes only when the kit closes it
      return 0;
    case WM_ACTIVATEAPP:
      if (!wParam) state.active = false;  // another program's window is in front now
      break;
    case WM_ACTIVATE:
      // A minimised window that is clicked in the taskbar is activated while still minimised; it
      // counts as active once it has been restored (WM_SIZE below).
      state.active = LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) state.active = false;
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) state.active = GetActiveWindow() == hwnd;
      // The picture again at the new size, however long the game waits before its next frame (and while
      // the player drags the border, when the game's own loop does not run).
      if (wParam != SIZE_MINIMIZED) InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the size the system suggests for it.
      if (!state.fullscreen) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && HideCursorHere()) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SYSCHAR:
      // Alt+Enter is the kit's fullscreen switch, not a menu key that finds no menu (and beeps).
      if (wParam == VK_RETURN) return 0;
      break;
    case WM_DEVICECHANGE:
      win32::DevicesChanged();
      break;
    case WM_SYSCOMMAND:
      // Alt or F10 alone would put the window into menu mode, where the game stands still until
      // another key; Alt+Space still opens the system menu, Alt+F4 still closes.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_ERASEBKGND:
      return 1;  // the frame covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      ShowFrame(dc, 0, ClientSize().cy);
      EndPaint(hwnd, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterWindowClass(HINSTANCE instance, int iconId) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (iconId > 0) {
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), 0));
  }
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

}  // namespace backend

namespace win32 {

bool OpenWindow(const backend::WindowSettings& settings, std::string& why) {
  using namespace backend;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance, settings.iconId)) {
    why = "cannot open a window: " + windows_api::ErrorText(GetLastError());
    return false;
  }
  state.window =
      CreateWindowExW(0, kWindowClass, windows_text::Widen(settings.title).c_str(), kWindowStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, kScreenWidth, kScreenHeight, nullptr, nullptr, instance, nullptr);
  if (!state.window) {
    why = "cannot open a window: " + windows_api::ErrorText(GetLastError());
    UnregisterClassW(kWindowClass, instance);
    return false;
  }
  PlaceAtStart(settings.scale);
  if (settings.fullscreen) SetFullscreen(true);
  // The game reads keys, never text: an input method left on (a Japanese one in kana mode) would open
  // its composition box over the picture and swallow the keys.
  ImmAssociateContextEx(state.window, nullptr, 0);
  OpenInput();
  ShowWindow(state.window, SW_SHOWNORMAL);
  SetForegroundWindow(state.window);
  UpdateWindow(state.window);
  UpdateActive();
  return true;
}

void CloseWindow() {
  using namespace backend;
  CloseInput();
  KeepDisplayOn(false);
  if (state.window) DestroyWindow(state.window);
  state.window = nullptr;
  Pump();  // what the destroyed window still had queued
  UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
  FreeCanvas();
  state = State{};
}

}  // namespace win32

namespace backend {

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) state.closed = true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KeepDisplayOn(state.active);
}

void WaitForEvents(int64_t deadline) {
  const int64_t left = deadline - NowMicros();
  if (left > 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>((left + 999) / 1000), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  Pump();
}

void IdlePoll() {
  // The keyboard and mouse change only with a message, so waiting for one loses nothing; the
  // controller changes without one and is read again on the next millisecond.
  if (!win32::ControllerAttached()) WaitForEvents(NowMicros() + 10'000);
}

bool WindowClosed() { return state.closed; }
bool WindowActive() { return state.active; }

bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed) {
  if (!state.window) return false;
  // Only the rows that changed since the last frame are scaled and copied to the window.
  const bool first = state.shownPixels == nullptr;
  state.shownPixels = pixels;
  if ((changed.empty() && !first) || !FitCanvas()) return false;
  GdiFlush();  // GDI is done with the canvas before its pixels change
  const screen_fit::Rect place = screen_fit::PicturePlace(state.canvasWidth, state.canvasHeight);
  int top = 0, bottom = state.canvasHeight;
  if (first) {
    screen_fit::ScaleAll(state.shownPixels, state.canvasPixels, state.canvasWidth * 4, state.canvasWidth,
                         state.canvasHeight, place);
  } else {
    for (const RowSpan& rows : changed)
      screen_fit::ScaleRows(state.shownPixels, rows.first, rows.end, state.canvasPixels, state.canvasWidth * 4, place);
    screen_fit::CoveredRows(place, changed.front().first, changed.back().end, top, bottom);
  }
  HDC dc = GetDC(state.window);
  ShowFrame(dc, top, bottom);
  ReleaseDC(state.window, dc);
  return true;
}

void SetFullscreen(bool on) {
  if (!state.window || on == state.fullscreen) return;
  if (on) {
    state.windowedPlacement.length = sizeof state.windowedPlacement;
    GetWindowPlacement(state.window, &state.windowedPlacement);
    const RECT monitor = MonitorOf(state.window).rcMonitor;
    SetWindowLongPtrW(state.window, GWL_STYLE,
                      kFullscreenStyle | (GetWindowLongPtrW(state.window, GWL_STYLE) & WS_VISIBLE));
    SetWindowPos(state.window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    SetWindowLongPtrW(state.window, GWL_STYLE,
                      kWindowStyle | (GetWindowLongPtrW(state.window, GWL_STYLE) & WS_VISIBLE));
    SetWindowPlacement(state.window, &state.windowedPlacement);
    SetWindowPos(state.window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  state.fullscreen = on;
  InvalidateRect(state.window, nullptr, FALSE);
  if (HideCursorHere()) SetCursor(nullptr);  // at once, not only once the pointer moves
}

bool Fullscreen() { return state.fullscreen; }

}  // namespace backend
