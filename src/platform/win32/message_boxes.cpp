// message_boxes.cpp -- the messages of a zorb.exe started without a console, kept and shown in one box at
// its end when it could not go on, and the answer of --help or --version in a box.
//
// A box during play would take the focus from the game, which stands still while its window is
// inactive; a box at the end of a game that went well would keep the process alive after its window
// closed. So the messages are kept in memory through the sink's hook, no thread and no pipe involved,
// and only what ended the program is shown, once its window is gone.
#include "platform/win32/message_boxes.h"

#include <io.h>

#include <cstdio>
#include <mutex>

#include "app/command_line.h"
#include "platform/messages.h"
#include "platform/system/windows_api.h"

namespace win32 {
namespace {

// The most lines a box shows: the last ones said, which say why the program ended.
constexpr size_t kLinesShown = 12;

struct Kept {
  std::mutex lock;  // the sound thread says things too
  std::vector<std::string> lines;
  std::string answer;
  bool keeping = false;
};
Kept kept;

// A GUI program started from Explorer has no handle behind the stream; a console or a redirection
// gives it one.
bool LeadsNowhere(std::FILE* stream) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  return handle == -1 || handle == -2;
}

// The answer as a box shows it: the usage is laid out for a terminal's fixed width, each option's text
// going on in lines indented under it; a box wraps its lines itself, so those go back into their first.
std::string Reflowed(const std::string& answer) {
  constexpr size_t kContinuation = 8;  // spaces before a line that goes on with the one before
  std::string text;
  size_t start = 0;
  while (start < answer.size()) {
    size_t end = answer.find('\n', start);
    if (end == std::string::npos) end = answer.size();
    const std::string line = answer.substr(start, end - start);
    start = end + 1;
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    const bool goesOn = indent >= kContinuation && !text.empty();
    if (!text.empty()) text += goesOn ? ' ' : '\n';
    text.append(line, goesOn ? indent : 0);
  }
  return text;
}

}  // namespace

EndBox EndBoxFor(int status, const std::string& answer, const std::vector<std::string>& lines) {
  EndBox box;
  if (status == 0) {
    box.text = windows_text::Widen(Reflowed(answer));
    return box;
  }
  const std::string name = messages::Program() + ": ";
  std::string text;
  for (size_t i = lines.size() > kLinesShown ? lines.size() - kLinesShown : 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!text.empty()) text += "\n";
    text += line.rfind(name, 0) == 0 ? line.substr(name.size()) : line;
  }
  box.text = windows_text::Widen(text);
  box.error = true;
  return box;
}

void KeepMessagesForTheEnd() {
  if (LeadsNowhere(stderr)) {
    kept.keeping = true;
    messages::SetHook([](const std::string& line) {
      std::lock_guard<std::mutex> held(kept.lock);
      kept.lines.push_back(line);
      // A game said again at each start (a level's slips) keeps no more than a box shows.
      if (kept.lines.size() > kLinesShown) kept.lines.erase(kept.lines.begin());
    });
  }
  if (LeadsNowhere(stdout)) {
    kept.keeping = true;
    command_line::AnswerThrough([](const std::string& text) { kept.answer += text; });
  }
}

void ShowEndBox(int status) {
  if (!kept.keeping) return;
  EndBox box;
  {
    std::lock_guard<std::mutex> held(kept.lock);
    box = EndBoxFor(status, kept.answer, kept.lines);
  }
  if (box.text.empty()) return;
  MessageBoxW(nullptr, box.text.c_str(), L"zorb",
              MB_OK | MB_SETFOREGROUND | (box.error ? MB_ICONWARNING : MB_ICONINFORMATION));
}

}  // namespace win32
