// x11_present.cpp -- the picture in the window. The picture is scaled by our own nearest-neighbour scaler
// into an image of its scaled size that the X server reads straight from our memory (MIT-SHM); only the
// rows that changed since the last frame are scaled and sent. The black borders around it are the window's
// own background, which the server paints: an image of the whole window would cost the game 8 MB in
// fullscreen on a 1920 x 1080 display for pixels that never change. A server that cannot share our memory (a
// remote display) is sent the same rows over the connection instead.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/common/screen_fit.h"
#include "platform/linux/window/x11_state.h"

namespace x11 {
namespace {

// A window manager that never shows the window (it opens minimised, say) does not keep the game waiting
// for ever: its frames are sent anyway after this long, and shown when the window is.
constexpr int64_t kLongestWaitToBeShown = 2'000'000;
constexpr int64_t kAskAgainToBeShown = 250'000;
// How long the server may take to read an image before we ask it outright (a put that failed sends no word).
constexpr int kLongestWaitForRead = 100;

// Only a server on this machine can read our memory; DISPLAY=localhost:10 (ssh) is another machine's.
bool LocalDisplay() {
  const char* name = XDisplayString(state.display);
  return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

void FinishWarmUp();

void DestroyImage() {
  FinishWarmUp();
  if (!state.image) return;
  if (state.shared) {
    XShmDetach(state.display, &state.segment);  // the server reads nothing more of it once the requests before are done
    shmdt(state.segment.shmaddr);
    state.image->data = nullptr;
  }
  XDestroyImage(state.image);
  state.image = nullptr;
  state.shared = false;
  state.unread = 0;
  state.drawn = false;
}

bool MakeSharedImage(int width, int height) {
  state.image =
      XShmCreateImage(state.display, state.visual, state.depth, ZPixmap, nullptr, &state.segment, width, height);
  if (!state.image) return false;
  state.segment.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(state.image->bytes_per_line) * height, IPC_CREAT | 0600);
  state.segment.shmaddr = state.segment.shmid < 0 ? reinterpret_cast<char*>(-1)
                                                  : static_cast<char*>(shmat(state.segment.shmid, nullptr, 0));
  if (state.segment.shmid >= 0)
    shmctl(state.segment.shmid, IPC_RMID, nullptr);  // gone with the last detach, however the game ends
  bool failed = state.segment.shmaddr == reinterpret_cast<char*>(-1);
  if (!failed) {
    state.image->data = state.segment.shmaddr;
    state.segment.readOnly = True;
    ErrorTrap trap;  // a server that has the extension may still be unable to reach the segment
    XShmAttach(state.display, &state.segment);
    failed = trap.SyncAndCheck();
    if (failed) shmdt(state.segment.shmaddr);
  }
  if (failed) {
    state.image->data = nullptr;
    XDestroyImage(state.image);
    state.image = nullptr;
    return false;
  }
  state.shared = true;
  return true;
}

bool MakePlainImage(int width, int height) {
  state.image = XCreateImage(state.display, state.visual, state.depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  if (!state.image) return false;
  state.image->data = static_cast<char*>(std::calloc(static_cast<size_t>(state.image->bytes_per_line), height));
  if (state.image->data) return true;
  XDestroyImage(state.image);
  state.image = nullptr;
  return false;
}

// Whether the image has the size and place the picture has in the window as it is now.
bool ImageFitsWindow() {
  return state.image && state.place == screen_fit::PicturePlace(state.geometry.width, state.geometry.height);
}

// An image of the scaled picture's size; a new one (not yet drawn) when the window's size has changed.
bool ImageOfPictureSize() {
  const screen_fit::Rect now = screen_fit::PicturePlace(state.geometry.width, state.geometry.height);
  if (state.image && now == state.place) return true;
  const bool sameSize = state.image && state.image->width == now.width && state.image->height == now.height;
  state.place = now;
  if (sameSize) {
    state.drawn = false;  // the same size at another place: drawn again, borders and all
    return true;
  }
  DestroyImage();
  if (state.place.width <= 0 || state.place.height <= 0) return false;
  if (state.convert) state.staging.assign(static_cast<size_t>(state.place.width) * state.place.height, 0);
  if (state.canShare && !MakeSharedImage(state.place.width, state.place.height)) state.canShare = false;
  return state.image || MakePlainImage(state.place.width, state.place.height);
}

// The window's background (black) wherever the picture is not.
void ClearBorders() {
  const screen_fit::Rect borders[] = {{0, 0, state.geometry.width, state.place.y},
                                      {0, state.place.y + state.place.height, state.geometry.width,
                                       state.geometry.height - state.place.y - state.place.height},
                                      {0, state.place.y, state.place.x, state.place.height},
                                      {state.place.x + state.place.width, state.place.y,
                                       state.geometry.width - state.place.x - state.place.width, state.place.height}};
  for (const screen_fit::Rect& border : borders) {
    // (A width or height of 0 would clear to the window's edge.)
    if (border.width > 0 && border.height > 0) {
      XClearArea(state.display, state.window, border.x, border.y, border.width, border.height, False);
    }
  }
}

Bool IsCompletion(Display*, XEvent* event, XPointer) { return event->type == state.completionType; }

// Returns once the server has read every image put so far, so that the image can be drawn into again.
void WaitUntilRead() {
  while (state.unread > 0 && !backend::WindowClosed()) {  // a lost connection answers no more
    XEvent event;
    if (XCheckIfEvent(state.display, &event, IsCompletion, nullptr)) {
      HandleCompletion(event);
      continue;
    }
    pollfd connection{ConnectionNumber(state.display), POLLIN, 0};
    if (poll(&connection, 1, kLongestWaitForRead) <= 0) {
      XSync(state.display, False);  // every request before is done, the puts among them
      state.unread = 0;
      return;
    }
  }
}

// Sends the image's rectangle at (x, y) to its place in the window.
void Put(int x, int y, int width, int height, bool last) {
  if (state.shared) {
    // The server says when it has read the image: the last put of a frame covers the ones before.
    XShmPutImage(state.display, state.window, state.gc, state.image, x, y, state.place.x + x, state.place.y + y, width,
                 height, last);
    if (last) ++state.unread;
  } else {
    XPutImage(state.display, state.window, state.gc, state.image, x, y, state.place.x + x, state.place.y + y, width,
              height);
  }
}

// The staged rows [top, bottom) in the visual's pixels, into the image.
void ConvertRows(int top, int bottom) {
  if (!state.convert) return;
  for (int y = top; y < bottom; ++y) {
    x11_pixels::Convert(
        state.format, state.staging.data() + static_cast<size_t>(y) * state.place.width,
        reinterpret_cast<uint8_t*>(state.image->data) + static_cast<size_t>(y) * state.image->bytes_per_line,
        state.place.width);
  }
}

// Scales the changed rows of the picture into the image, or all of it when whole, and sends them.
bool Draw(const std::vector<backend::RowSpan>& changed, bool whole) {
  if (!state.window || !ImageOfPictureSize()) return false;  // (destroyed by another client)
  whole = whole || !state.drawn;
  FinishWarmUp();
  WaitUntilRead();
  const screen_fit::Rect inImage{0, 0, state.place.width, state.place.height};
  // Scaled straight into the image when it holds the picture's own pixels, else into staging first.
  auto* pixels = state.convert ? state.staging.data() : reinterpret_cast<uint32_t*>(state.image->data);
  const int pitch = state.convert ? state.place.width * 4 : state.image->bytes_per_line;
  if (whole) {
    screen_fit::ScaleAll(state.shownPixels, pixels, pitch, state.place.width, state.place.height, inImage);
    ConvertRows(0, state.place.height);
    ClearBorders();
    Put(0, 0, state.place.width, state.place.height, true);
    state.drawn = true;
  } else {
    state.rects.clear();
    for (const backend::RowSpan& rows : changed) {
      screen_fit::ScaleRows(state.shownPixels, rows.first, rows.end, pixels, pitch, inImage);
      int top = 0, bottom = 0;
      screen_fit::CoveredRows(inImage, rows.first, rows.end, top, bottom);
      ConvertRows(top, bottom);
      if (bottom > top) {
        state.rects.push_back({0, static_cast<short>(top), static_cast<unsigned short>(state.place.width),
                               static_cast<unsigned short>(bottom - top)});
      }
    }
    for (size_t i = 0; i < state.rects.size(); ++i) {
      Put(state.rects[i].x, state.rects[i].y, state.rects[i].width, state.rects[i].height, i + 1 == state.rects.size());
    }
    if (state.rects.empty()) return false;
  }
  if (state.anySent) {
    XFlush(state.display);
  } else {
    XSync(state.display, False);  // the first frame counts as shown once the server has it
    state.anySent = true;
  }
  return true;
}

// The window manager frames and shows the window while the game loads; what is drawn before it is shown
// would be lost, so the first frame waits for it (briefly: it was asked for at the start).
void WaitToBeShown() {
  const int64_t giveUp = backend::NowMicros() + kLongestWaitToBeShown;
  int64_t askAgain = backend::NowMicros() + kAskAgainToBeShown;
  while (!state.exposed && !backend::WindowClosed() && backend::NowMicros() < giveUp) {
    backend::WaitForEvents(std::min(giveUp, askAgain));
    if (!state.exposed && backend::NowMicros() >= askAgain) {
      // A window manager that is still starting can lose the request to show the window (openbox does).
      XMapWindow(state.display, state.window);
      askAgain += kAskAgainToBeShown;
    }
  }
  state.exposed = true;
}

// Makes the picture's image while the game loads its pictures, and has the server read it once into a
// pixmap thrown away at once: the first touches of fresh shared memory cost both sides several
// milliseconds, which the first frame then no longer waits for.
void WarmUpImage() {
  if (!ImageOfPictureSize() || !state.shared) return;
  const Pixmap scratch = XCreatePixmap(state.display, state.window, state.place.width, state.place.height, state.depth);
  XShmPutImage(state.display, scratch, state.gc, state.image, 0, 0, 0, 0, state.place.width, state.place.height, False);
  XFreePixmap(state.display, scratch);
  XFlush(state.display);
  // Our side of it on a thread of its own, since the game's loading keeps this one busy.
  char* pixels = state.image->data;
  const size_t size = static_cast<size_t>(state.image->bytes_per_line) * state.image->height;
  state.warmUp = std::thread([pixels, size] {
    for (size_t at = 0; at < size; at += 4096) reinterpret_cast<volatile char*>(pixels)[at] = 0;
  });
}

// The image is the drawing thread's alone once the warm-up is done.
void FinishWarmUp() {
  if (state.warmUp.joinable()) state.warmUp.join();
}

}  // namespace

void OpenPresent() {
  XGCValues values{};
  values.graphics_exposures = False;
  state.gc = XCreateGC(state.display, state.window, GCGraphicsExposures, &values);
  state.canShare = LocalDisplay() && XShmQueryExtension(state.display);
  state.completionType = state.canShare ? XShmGetEventBase(state.display) + ShmCompletion : -1;
  WarmUpImage();
}

void ClosePresent() {
  DestroyImage();
  if (state.gc) XFreeGC(state.display, state.gc);
}

void HandleExpose() {
  state.exposed = true;
  if (!state.shownPixels) return;
  if (state.drawn && ImageFitsWindow()) {
    // The window keeps showing the last frame while the game waits (the server paints the borders).
    Put(0, 0, state.place.width, state.place.height, true);
    XFlush(state.display);
  } else {
    Draw({}, true);
  }
}

void Redraw() {
  if (state.shownPixels) Draw({}, true);
}

bool HandleCompletion(const XEvent& event) {
  if (event.type != state.completionType) return false;
  const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
  if (state.shared && completion.shmseg == state.segment.shmseg && state.unread > 0) --state.unread;
  return true;
}

}  // namespace x11

namespace backend {

bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed) {
  using namespace x11;
  if (!state.display || !state.window) return false;
  if (!state.exposed) WaitToBeShown();
  const bool whole = state.shownPixels == nullptr;
  state.shownPixels = pixels;
  const bool sameImage = ImageFitsWindow();
  // Only the rows that changed since the last frame are scaled and sent: during play most of the maze
  // stands still, and the title not at all.
  const bool sent = (whole || !changed.empty() || !sameImage || !state.drawn) && Draw(changed, whole || !sameImage);
  return sent;
}

}  // namespace backend
