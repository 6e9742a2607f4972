/* bare_x11_client.c -- the floor zorb is measured against: a bare Xlib client that opens a 640 x 480
 * window and presents a 32-bit MIT-SHM image 60 times a second on an absolute 1/60 s grid, and does
 * nothing else. tools/measure.py runs it beside zorb, in the same X session, and prints the ratios.
 *
 *   bare_x11_client [--seconds N]
 *
 * When ZORB_FRAME_TIMES names a file, each present's time goes there as zorb writes it: microseconds
 * since start, CLOCK_MONOTONIC microseconds, and 1 (the present reached the X server). It ends on Esc,
 * on the close button, after --seconds, or on SIGTERM. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 640, kHeight = 480, kFramesPerSecond = 60 };

static int64_t MonotonicMicros(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static void SleepUntilMicros(int64_t t) {
  struct timespec ts = {(time_t)(t / 1000000), (long)(t % 1000000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) == EINTR) {
  }
}

static int Fail(const char* why) {
  fprintf(stderr, "bare_x11_client: %s\n", why);
  return 1;
}

int main(int argc, char** argv) {
  const int64_t start = MonotonicMicros();
  double seconds = 0; /* 0: until closed */
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = atof(argv[++i]);
    } else {
      fprintf(stderr, "usage: bare_x11_client [--seconds N]\n");
      return 2;
    }
  }
  FILE* log = NULL;
  const char* logPath = getenv("ZORB_FRAME_TIMES");
  if (logPath && *logPath && !(log = fopen(logPath, "w"))) return Fail("cannot write the frame-times file");

  Display* display = XOpenDisplay(NULL);
  if (!display) return Fail("cannot open the display");
  if (!XShmQueryExtension(display)) return Fail("the X server has no MIT-SHM");
  const int screen = DefaultScreen(display);
  XVisualInfo visual;
  if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual)) return Fail("no 24-bit TrueColor visual");

  XSetWindowAttributes attributes = {0};
  attributes.background_pixel = 0;
  attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
  attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
  const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, visual.depth,
                                      InputOutput, visual.visual, CWBackPixel | CWEventMask | CWColormap, &attributes);
  XStoreName(display, window, "bare_x11_client");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  /* Who owns the window, as window managers and tools (xdotool search --pid) ask. */
  const long pid = (long)getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  (const unsigned char*)&pid, 1);

  XShmSegmentInfo segment = {0};
  XImage* image = XShmCreateImage(display, visual.visual, visual.depth, ZPixmap, NULL, &segment, kWidth, kHeight);
  if (!image) return Fail("cannot make a shared-memory image");
  segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
  if (segment.shmid < 0) return Fail("cannot get shared memory");
  segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
  shmctl(segment.shmid, IPC_RMID, NULL); /* gone with the last detach, however the client ends */
  if (segment.shmaddr == (char*)-1) return Fail("cannot attach shared memory");
  segment.readOnly = False;
  if (!XShmAttach(display, &segment)) return Fail("the X server cannot attach the shared memory");
  /* A picture with something in every row: bands of colour. */
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = (uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
    for (int x = 0; x < kWidth; ++x) row[x] = ((uint32_t)(x / 2) << 16) | ((uint32_t)(y / 2) << 8) | 0x40;
  }
  GC gc = XCreateGC(display, window, 0, NULL);
  XMapWindow(display, window);

  /* Nothing drawn before the window is shown would reach the screen: the first present waits for it. */
  int shown = 0, running = 1;
  while (!shown) {
    XEvent event;
    XNextEvent(display, &event);
    shown = event.type == Expose;
  }
  const int64_t epoch = MonotonicMicros();
  for (int64_t frame = 0; running; ++frame) {
    SleepUntilMicros(epoch + frame * 1000000 / kFramesPerSecond);
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight, False);
    XSync(display, False); /* the server has taken the image: the present has reached it */
    if (log) {
      const int64_t now = MonotonicMicros();
      fprintf(log, "%lld %lld 1\n", (long long)(now - start), (long long)now);
      fflush(log);
    }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) running = 0;
      if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) running = 0;
    }
    if (seconds > 0 && (double)(frame + 1) / kFramesPerSecond >= seconds) running = 0;
  }
  XShmDetach(display, &segment);
  XSync(display, False);
  shmdt(segment.shmaddr);
  image->data = NULL; /* shared memory, not the image's own to free */
  XDestroyImage(image);
  XCloseDisplay(display);
  if (log) fclose(log);
  return 0;
}
