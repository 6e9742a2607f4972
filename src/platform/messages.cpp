// messages.cpp -- the message sink: the program's name, lines joined into one, the kinds said once, and
// the hook that tests catch the lines with.
#include "platform/messages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace messages {
namespace {

// Process-wide, not the kit's: the programs speak before the kit opens and after it closes, and the
// sound threads while it runs.
struct Sink {
  std::mutex lock;
  std::string program = "zorb";
  std::set<std::pair<Kind, std::string>> saidOnce;
  std::vector<std::string> windowNotes;
  std::function<void(const std::string&)> hook;
};

Sink& TheSink() {
  // Built at its first use and never destroyed: a message said while the process ends still has a sink.
  static Sink* sink = new Sink;
  return *sink;
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Each line break, with the blanks around it, becomes one space; breaks at either end go.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  bool broken = false;
  for (char c : text) {
    if (IsBreak(c)) {
      broken = true;
      while (!line.empty() && IsBlank(line.back())) line.pop_back();
      continue;
    }
    if (broken) {
      if (IsBlank(c)) continue;
      if (!line.empty()) line += ' ';
      broken = false;
    }
    line += c;
  }
  return line;
}

}  // namespace

void SetProgram(const std::string& name) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  sink.program = name;
}

std::string Program() {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  return sink.program;
}

void Say(const std::string& text) { Say(Kind::kEach, text); }

void Say(Kind kind, const std::string& text, const std::string& subject) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  if (kind != Kind::kEach && !sink.saidOnce.emplace(kind, subject).second) return;
  const std::string said = OneLine(text);
  if (ShownInWindow(kind)) sink.windowNotes.push_back(said);
  const std::string line = sink.program + ": " + said;
  if (sink.hook) {
    sink.hook(line);
    return;
  }
  // One write for the whole line, so that lines said at once by two threads never mix.
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
}

std::string Formatted(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormattedList(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormattedList(const char* format, va_list arguments) {
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

void ForgetSaidOnce() {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  sink.saidOnce.clear();
}

bool ShownInWindow(Kind kind) { return kind == Kind::kNoSound || kind == Kind::kLevelNote; }

std::vector<std::string> WindowNotes() {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  return sink.windowNotes;
}

void ForgetWindowNotes() {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  sink.windowNotes.clear();
}

void SetHook(std::function<void(const std::string& line)> hook) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> held(sink.lock);
  sink.hook = std::move(hook);
}

}  // namespace messages
