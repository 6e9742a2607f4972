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
#include "platform/linux/alsa_sound.h"
#include "platform/linux/sdl_controllers.h"
#include "platform/x11/x11_internal.h"

namespace x11 {
namespace {

// A window manager that never shows the window (it opens minimised, say) does not keep the game waiting
// for ever: its frames are sent anyway after this long, and shown when the window is.
constexpr int64_t kLongestWaitToBeShown = 2'000'000;
constexpr int64_t kAskAgainToBeShown = 250'000;
// How long the server may take to read an image before we ask it outright (a put that failed sends no word).
constexpr int kLongestWaitForRead = 100;

GC gc = nullptr;
bool canShare = false;  // the server can read our memory
int completionType = -1;
XImage* image = nullptr;  // the scaled picture's size, 0x00RRGGBB pixels
fit::Rect place;          // where the image lies in the window
XShmSegmentInfo segment{};
bool shared = false;
int unread = 0;  // shared-memory puts the server has not yet said it has read
// The picture last presented, which the kit keeps until the next present: shown again at a new size.
const uint32_t* shownPixels = nullptr;
bool drawn = false;  // the image holds all of the last picture, borders and all
bool exposed = false;
bool anySent = false;
bool devicesStarted = false;
std::vector<XRectangle> rects;
std::thread warmUp;  // touching the image's pages

// Only a server on this machine can read our memory; DISPLAY=localhost:10 (ssh) is another machine's.
bool LocalDisplay() {
  const char* name = XDisplayString(display);
  return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

void FinishWarmUp();

void DestroyImage() {
  FinishWarmUp();
  if (!image) return;
  if (shared) {
    XShmDetach(display, &segment);  // the server reads nothing more of it once the requests before are done
    shmdt(segment.shmaddr);
    image->data = nullptr;
  }
  XDestroyImage(image);
  image = nullptr;
  shared = false;
  unread = 0;
  drawn = false;
}

bool MakeSharedImage(int width, int height) {
  image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment, width, height);
  if (!image) return false;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  segment.shmaddr =
      segment.shmid < 0 ? reinterpret_cast<char*>(-1) : static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);  // gone with the last detach, however the game ends
  bool failed = segment.shmaddr == reinterpret_cast<char*>(-1);
  if (!failed) {
    image->data = segment.shmaddr;
    segment.readOnly = True;
    ErrorTrap trap;  // a server that has the extension may still be unable to reach the segment
    XShmAttach(display, &segment);
    failed = trap.SyncAndCheck();
    if (failed) shmdt(segment.shmaddr);
  }
  if (failed) {
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    return false;
  }
  shared = true;
  return true;
}

bool MakePlainImage(int width, int height) {
  image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  if (!image) return false;
  image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), height));
  if (image->data) return true;
  XDestroyImage(image);
  image = nullptr;
  return false;
}

// Whether the image has the size and place the picture has in the window as it is now.
bool ImageFitsWindow() { return image && place == fit::PicturePlace(windowWidth, windowHeight); }

// An image of the scaled picture's size; a new one (not yet drawn) when the window's size has changed.
bool ImageOfPictureSize() {
  const fit::Rect now = fit::PicturePlace(windowWidth, windowHeight);
  if (image && now == place) return true;
  const bool sameSize = image && image->width == now.width && image->height == now.height;
  place = now;
  if (sameSize) {
    drawn = false;  // the same size at another place: drawn again, borders and all
    return true;
  }
  DestroyImage();
  if (place.width <= 0 || place.height <= 0) return false;
  if (canShare && !MakeSharedImage(place.width, place.height)) canShare = false;
  return image || MakePlainImage(place.width, place.height);
}

// The window's background (black) wherever the picture is not.
void ClearBorders() {
  const fit::Rect borders[] = {{0, 0, windowWidth, place.y},
                               {0, place.y + place.height, windowWidth, windowHeight - place.y - place.height},
                               {0, place.y, place.x, place.height},
                               {place.x + place.width, place.y, windowWidth - place.x - place.width, place.height}};
  for (const fit::Rect& border : borders) {
    // (A width or height of 0 would clear to the window's edge.)
    if (border.width > 0 && border.height > 0) {
      XClearArea(display, window, border.x, border.y, border.width, border.height, False);
    }
  }
}

Bool IsCompletion(Display*, XEvent* event, XPointer) { return event->type == completionType; }

// Returns once the server has read every image put so far, so that the image can be drawn into again.
void WaitUntilRead() {
  while (unread > 0 && !backend::WindowClosed()) {  // a lost connection answers no more
    XEvent event;
    if (XCheckIfEvent(display, &event, IsCompletion, nullptr)) {
      HandleCompletion(event);
      continue;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, kLongestWaitForRead) <= 0) {
      XSync(display, False);  // every request before is done, the puts among them
      unread = 0;
      return;
    }
  }
}

// Sends the image's rectangle at (x, y) to its place in the window.
void Put(int x, int y, int width, int height, bool last) {
  if (shared) {
    // The server says when it has read the image: the last put of a frame covers the ones before.
    XShmPutImage(display, window, gc, image, x, y, place.x + x, place.y + y, width, height, last);
    if (last) ++unread;
  } else {
    XPutImage(display, window, gc, image, x, y, place.x + x, place.y + y, width, height);
  }
}

// Scales the changed rows of the picture into the image, or all of it when whole, and sends them.
bool Draw(const std::vector<backend::RowSpan>& changed, bool whole) {
  if (!ImageOfPictureSize()) return false;
  whole = whole || !drawn;
  FinishWarmUp();
  WaitUntilRead();
  const fit::Rect inImage{0, 0, place.width, place.height};
  auto* pixels = reinterpret_cast<uint32_t*>(image->data);
  if (whole) {
    fit::ScaleAll(shownPixels, pixels, image->bytes_per_line, place.width, place.height, inImage);
    ClearBorders();
    Put(0, 0, place.width, place.height, true);
    drawn = true;
  } else {
    rects.clear();
    for (const backend::RowSpan& rows : changed) {
      fit::ScaleRows(shownPixels, rows.first, rows.end, pixels, image->bytes_per_line, inImage);
      int top = 0, bottom = 0;
      fit::CoveredRows(inImage, rows.first, rows.end, top, bottom);
      if (bottom > top) {
        rects.push_back({0, static_cast<short>(top), static_cast<unsigned short>(place.width),
                         static_cast<unsigned short>(bottom - top)});
      }
    }
    for (size_t i = 0; i < rects.size(); ++i) {
      Put(rects[i].x, rects[i].y, rects[i].width, rects[i].height, i + 1 == rects.size());
    }
    if (rects.empty()) return false;
  }
  if (anySent) {
    XFlush(display);
  } else {
    XSync(display, False);  // the first frame counts as shown once the server has it
    anySent = true;
  }
  return true;
}

// The window manager frames and shows the window while the game loads; what is drawn before it is shown
// would be lost, so the first frame waits for it (briefly: it was asked for at the start).
void WaitToBeShown() {
  const int64_t giveUp = backend::NowMicros() + kLongestWaitToBeShown;
  int64_t askAgain = backend::NowMicros() + kAskAgainToBeShown;
  while (!exposed && !backend::WindowClosed() && backend::NowMicros() < giveUp) {
    backend::WaitForEvents(std::min(giveUp, askAgain));
    if (!exposed && backend::NowMicros() >= askAgain) {
      // A window manager that is still starting can lose the request to show the window (openbox does).
      XMapWindow(display, window);
      askAgain += kAskAgainToBeShown;
    }
  }
  exposed = true;
}

// Makes the picture's image while the game loads its pictures, and has the server read it once into a
// pixmap thrown away at once: the first touches of fresh shared memory cost both sides several
// milliseconds, which the first frame then no longer waits for.
void WarmUpImage() {
  if (!ImageOfPictureSize() || !shared) return;
  const Pixmap scratch = XCreatePixmap(display, window, place.width, place.height, depth);
  XShmPutImage(display, scratch, gc, image, 0, 0, 0, 0, place.width, place.height, False);
  XFreePixmap(display, scratch);
  XFlush(display);
  // Our side of it on a thread of its own, since the game's loading keeps this one busy.
  char* pixels = image->data;
  const size_t size = static_cast<size_t>(image->bytes_per_line) * image->height;
  warmUp = std::thread([pixels, size] {
    for (size_t at = 0; at < size; at += 4096) reinterpret_cast<volatile char*>(pixels)[at] = 0;
  });
}

// The image is the drawing thread's alone once the warm-up is done.
void FinishWarmUp() {
  if (warmUp.joinable()) warmUp.join();
}

}  // namespace

void OpenPresent() {
  XGCValues values{};
  values.graphics_exposures = False;
  gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  canShare = LocalDisplay() && XShmQueryExtension(display);
  completionType = canShare ? XShmGetEventBase(display) + ShmCompletion : -1;
  shownPixels = nullptr;
  exposed = drawn = anySent = devicesStarted = false;
  unread = 0;
  WarmUpImage();
}

void ClosePresent() {
  DestroyImage();
  if (gc) XFreeGC(display, gc);
  gc = nullptr;
  shownPixels = nullptr;
}

void HandleExpose() {
  exposed = true;
  if (!shownPixels) return;
  if (drawn && ImageFitsWindow()) {
    // The window keeps showing the last frame while the game waits (the server paints the borders).
    Put(0, 0, place.width, place.height, true);
    XFlush(display);
  } else {
    Draw({}, true);
  }
}

void Redraw() {
  if (shownPixels) Draw({}, true);
}

bool HandleCompletion(const XEvent& event) {
  if (event.type != completionType) return false;
  const auto& completion = reinterpret_cast<const XShmCompletionEvent&>(event);
  if (shared && completion.shmseg == segment.shmseg && unread > 0) --unread;
  return true;
}

}  // namespace x11

namespace backend {

bool Present(const uint32_t* pixels, const std::vector<RowSpan>& changed) {
  using namespace x11;
  if (!display) return false;
  if (!exposed) WaitToBeShown();
  const bool whole = shownPixels == nullptr;
  shownPixels = pixels;
  const bool sameImage = ImageFitsWindow();
  // Only the rows that changed since the last frame are scaled and sent: during play most of the maze
  // stands still, and the title not at all.
  const bool sent = (whole || !changed.empty() || !sameImage || !drawn) && Draw(changed, whole || !sameImage);
  if (!devicesStarted) {
    // Once the first frame is out: controllers and sound would otherwise keep the player waiting for it.
    devicesStarted = true;
    sdl_controllers::Open();
    alsa_sound::LetOpen();
  }
  return sent;
}

}  // namespace backend
