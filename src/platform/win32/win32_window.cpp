// win32_window.cpp -- the window on the Windows API: its class and icon, its messages, activation and
// closing, and the present of the back buffer.
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/win32_internal.h"

namespace win32 {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string ErrorText(DWORD code) {
  if (code == ERROR_SUCCESS) return "the system gave no reason";
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 && text ? std::string(text, length) : "";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace win32

namespace backend {
namespace {

constexpr wchar_t kWindowClass[] = L"ZorbGameWindow";
// A caption with the system menu and the minimise box; no sizing border, no maximise box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HWND window = nullptr;
bool closed = false;
bool active = false;
std::vector<uint32_t> shownFrame;  // the last presented frame, for repainting
BITMAPINFO frameInfo{};

void ShowFrame(HDC dc) {
  if (shownFrame.empty()) return;
  StretchDIBits(dc, 0, 0, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth, kScreenHeight, shownFrame.data(), &frameInfo,
                DIB_RGB_COLORS, SRCCOPY);
}

// Active: ours is the foreground window and not minimised. Until it is, the game stands still.
void UpdateActive() { active = window && GetForegroundWindow() == window && !IsIconic(window); }

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  win32::ObserveInputMessage(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      closed = true;  // the game ends its loop; the window goes only when the kit closes it
      return 0;
    case WM_ACTIVATEAPP:
      if (!wParam) active = false;  // another program's window is in front now
      break;
    case WM_ACTIVATE:
      // A minimised window that is clicked in the taskbar is activated while still minimised; it
      // counts as active once it has been restored (WM_SIZE below).
      active = LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0;
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) active = false;
      if (wParam == SIZE_RESTORED) active = GetActiveWindow() == hwnd;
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
      ShowFrame(dc);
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

// The outer rectangle of a window with a 640 x 480 client area, centred on the desktop's work area.
RECT CentredWindowRect() {
  RECT rect{0, 0, kScreenWidth, kScreenHeight};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = work.left + (work.right - work.left - width) / 2;
  int y = work.top + (work.bottom - work.top - height) / 2;
  // On a screen smaller than the window, the caption stays reachable.
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  return RECT{x, y, x + width, y + height};
}

}  // namespace

bool Open(const WindowSettings& settings, std::string& why) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance, settings.iconId)) {
    why = "cannot open a window: " + win32::ErrorText(GetLastError());
    return false;
  }
  const RECT rect = CentredWindowRect();
  window = CreateWindowExW(0, kWindowClass, win32::Widen(settings.title).c_str(), kWindowStyle, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  if (!window) {
    why = "cannot open a window: " + win32::ErrorText(GetLastError());
    UnregisterClassW(kWindowClass, instance);
    return false;
  }
  frameInfo.bmiHeader.biSize = sizeof frameInfo.bmiHeader;
  frameInfo.bmiHeader.biWidth = kScreenWidth;
  frameInfo.bmiHeader.biHeight = -kScreenHeight;  // rows top to bottom, as the back buffer has them
  frameInfo.bmiHeader.biPlanes = 1;
  frameInfo.bmiHeader.biBitCount = 32;  // 0x00RRGGBB in memory is the DIB's blue, green, red, unused
  frameInfo.bmiHeader.biCompression = BI_RGB;
  shownFrame.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  closed = false;
  win32::OpenClock();
  win32::OpenInput();
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  UpdateWindow(window);
  UpdateActive();
  win32::OpenAudio();
  return true;
}

void Close() {
  win32::CloseAudio();
  win32::CloseInput();
  if (window) DestroyWindow(window);
  window = nullptr;
  Pump();  // what the destroyed window still had queued
  UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
  win32::CloseClock();
  shownFrame.clear();
  active = false;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) closed = true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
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

bool WindowClosed() { return closed; }
bool WindowActive() { return active; }

void Present(const uint32_t* pixels) {
  if (!window) return;
  std::memcpy(shownFrame.data(), pixels, shownFrame.size() * sizeof(uint32_t));
  HDC dc = GetDC(window);
  ShowFrame(dc);
  ReleaseDC(window, dc);
}

}  // namespace backend
