/* bare_win32_client.c -- the floor zorb.exe is measured against: a bare Win32 client that opens a window
 * with a 640 x 480 client area and presents a 32-bit DIB 60 times a second on an absolute 1/60 s grid,
 * and does nothing else. tools/measure_wine.py runs it beside zorb.exe under Wine, in the same X session.
 *
 *   bare_win32_client [--seconds N]
 *
 * When ZORB_FRAME_TIMES names a file, each present's time goes there as zorb writes it: microseconds
 * since start, the performance counter in microseconds (what clock_gettime(CLOCK_MONOTONIC) gives in
 * zorb.exe's runtime), and 1 (the picture went to the window). It ends on Esc, on the close button,
 * after --seconds, or when killed. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

enum { kWidth = 640, kHeight = 480, kFramesPerSecond = 60 };

static int64_t counterFrequency;
static int running = 1;

static int64_t CounterMicros(void) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  /* Split so that the product cannot overflow however long the machine has run. */
  return now.QuadPart / counterFrequency * 1000000 + now.QuadPart % counterFrequency * 1000000 / counterFrequency;
}

/* Waits on the timer until the counter reaches t; a timer that fires a little early is set again. */
static void SleepUntilMicros(HANDLE timer, int64_t t) {
  for (int64_t left; (left = t - CounterMicros()) > 0;) {
    LARGE_INTEGER due;
    due.QuadPart = -left * 10; /* relative, in 100 ns */
    if (!SetWaitableTimer(timer, &due, 0, NULL, NULL, FALSE)) {
      Sleep((DWORD)((left + 999) / 1000));
      continue;
    }
    WaitForSingleObject(timer, INFINITE);
  }
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      running = 0;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) running = 0;
      return 0;
    case WM_ERASEBKGND:
      return 1; /* every frame covers the whole client area */
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint); /* the next frame draws it */
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

static int Fail(const char* why) {
  fprintf(stderr, "bare_win32_client: %s (error %lu)\n", why, (unsigned long)GetLastError());
  return 1;
}

int main(int argc, char** argv) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  counterFrequency = frequency.QuadPart;
  const int64_t start = CounterMicros();
  double seconds = 0; /* 0: until closed */
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = atof(argv[++i]);
    } else {
      fprintf(stderr, "usage: bare_win32_client [--seconds N]\n");
      return 2;
    }
  }
  FILE* log = NULL;
  const char* logPath = getenv("ZORB_FRAME_TIMES");
  if (logPath && *logPath && !(log = fopen(logPath, "w"))) return Fail("cannot write the frame-times file");

  /* Timed waits end on the scheduler's tick, 15.6 ms unless asked for less; a high-resolution timer
   * where the system has one. */
  timeBeginPeriod(1);
  HANDLE timer = CreateWaitableTimerExW(NULL, NULL, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (!timer) timer = CreateWaitableTimerW(NULL, FALSE, NULL);
  if (!timer) return Fail("cannot make a timer");

  HINSTANCE instance = GetModuleHandleW(NULL);
  WNDCLASSEXW windowClass = {0};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC; /* one device context for the window's life: none to get per frame */
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(NULL, MAKEINTRESOURCEW(32512)); /* IDC_ARROW */
  windowClass.lpszClassName = L"BareWin32Client";
  if (!RegisterClassExW(&windowClass)) return Fail("cannot register the window class");
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT rect = {0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"bare_win32_client", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, instance, NULL);
  if (!window) return Fail("cannot open the window");
  HDC dc = GetDC(window);

  /* A picture with something in every row: bands of colour, top row first. */
  uint32_t* pixels = malloc((size_t)kWidth * kHeight * sizeof *pixels);
  if (!pixels) return Fail("out of memory");
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = ((uint32_t)(x / 2) << 16) | ((uint32_t)(y / 2) << 8) | 0x40;
  }
  BITMAPINFO info = {0};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight; /* top-down */
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  UpdateWindow(window);
  const int64_t epoch = CounterMicros();
  for (int64_t frame = 0; running; ++frame) {
    SleepUntilMicros(timer, epoch + frame * 1000000 / kFramesPerSecond);
    SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, pixels, &info, DIB_RGB_COLORS);
    GdiFlush(); /* the picture has left this process's batch for the window */
    if (log) {
      const int64_t now = CounterMicros();
      fprintf(log, "%lld %lld 1\n", (long long)(now - start), (long long)now);
      fflush(log);
    }
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) running = 0;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (seconds > 0 && (double)(frame + 1) / kFramesPerSecond >= seconds) running = 0;
  }
  ReleaseDC(window, dc);
  DestroyWindow(window);
  CloseHandle(timer);
  timeEndPeriod(1);
  free(pixels);
  if (log) fclose(log);
  return 0;
}
