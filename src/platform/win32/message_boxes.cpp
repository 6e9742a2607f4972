// message_boxes.cpp -- stderr through a pipe into message boxes, for a game started without a console.
#include "platform/win32/message_boxes.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/system/windows_api.h"

namespace win32 {
namespace {

constexpr int kStderrDescriptor = 2;
// Lines written within this time of each other share a box.
constexpr DWORD kGatherMillis = 150;

struct Boxes {
  HANDLE reader = nullptr;  // the pipe's end the box thread reads
  HANDLE thread = nullptr;
};
Boxes boxes;

void Show(const std::string& text) {
  if (text.empty()) return;
  MessageBoxW(nullptr, windows_text::Widen(text).c_str(), L"zorb",
              MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TASKMODAL);
}

bool ReadSome(std::string& text) {
  char chunk[4096];
  DWORD got = 0;
  if (!ReadFile(boxes.reader, chunk, sizeof chunk, &got, nullptr) || got == 0) return false;
  text.append(chunk, got);
  return true;
}

bool MoreWaiting() {
  DWORD waiting = 0;
  return PeekNamedPipe(boxes.reader, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}

DWORD WINAPI ShowEachMessage(void*) {
  std::string text;
  bool open = true;
  while (open) {
    open = ReadSome(text);
    // What follows at once (the rest of a message, the usage after a refused option) joins the box.
    while (open) {
      Sleep(kGatherMillis);
      if (!MoreWaiting()) break;
      open = ReadSome(text);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    Show(text);
    text.clear();
  }
  return 0;
}

}  // namespace

void ShowMessagesInBoxes() {
  // A console or a redirected stream gives stderr a handle of its own; a GUI program started from
  // Explorer has none.
  const intptr_t current = _get_osfhandle(_fileno(stderr));
  if (current != -1 && current != -2) return;
  HANDLE writer = nullptr;
  if (!CreatePipe(&boxes.reader, &writer, nullptr, 0)) return;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
  if (fd < 0 || _dup2(fd, kStderrDescriptor) != 0) {
    if (fd >= 0)
      _close(fd);
    else
      CloseHandle(writer);
    CloseHandle(boxes.reader);
    boxes = Boxes{};
    return;
  }
  _close(fd);
  // The C runtime leaves such a stderr without a descriptor, and will not reopen it: it is given the
  // pipe's, unbuffered.
  stderr->_file = kStderrDescriptor;
  stderr->_flag = _IOWRT;
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  boxes.thread = CreateThread(nullptr, 0, ShowEachMessage, nullptr, 0, nullptr);
}

void FinishMessageBoxes() {
  if (!boxes.thread) return;
  std::fflush(stderr);
  _close(kStderrDescriptor);  // the last writer gone, the box thread reads to the end
  WaitForSingleObject(boxes.thread, INFINITE);
  CloseHandle(boxes.thread);
  CloseHandle(boxes.reader);
  boxes = Boxes{};
}

}  // namespace win32
