// file_read.cpp -- FileRead_*: files read line by line, split the way level files are written.
//
// A line ends only at CR LF; a lone CR or LF is an ordinary byte. A line holds at most 1022 bytes, and
// a Shift_JIS lead byte is kept together with the byte after it, so that byte is never taken for the
// CR of a line end. The level format depends on exactly this.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/messages.h"

namespace kit {
namespace {

constexpr int kMaxLineBytes = 1022;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// A file, or bytes held in memory, with a look-ahead of two bytes.
class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}
  explicit LineReader(std::string bytes) : bytes_(std::move(bytes)) {}
  ~LineReader() {
    if (file_) std::fclose(file_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The byte at offset ahead of the read position, or -1 past the end.
  int Peek(size_t ahead) {
    if (pos_ + ahead >= end_ && !Fill(ahead + 1)) return -1;
    return buffer_[pos_ + ahead];
  }
  void Skip(size_t n) { pos_ += n; }
  bool AtEnd() { return Peek(0) < 0; }

 private:
  // Makes at least n bytes available after the read position, if the file has them.
  bool Fill(size_t n) {
    if (pos_ > 0) {
      std::copy(buffer_ + pos_, buffer_ + end_, buffer_);
      end_ -= pos_;
      pos_ = 0;
    }
    while (end_ < n) {
      size_t got = file_ ? std::fread(buffer_ + end_, 1, sizeof buffer_ - end_, file_) : TakeBytes();
      if (got == 0) return false;
      end_ += got;
    }
    return true;
  }

  // Moves as many of the held bytes into the buffer as fit.
  size_t TakeBytes() {
    const size_t got = std::min(bytes_.size() - bytesTaken_, sizeof buffer_ - end_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(bytesTaken_), got, buffer_ + end_);
    bytesTaken_ += got;
    return got;
  }

  std::FILE* file_ = nullptr;
  std::string bytes_;
  size_t bytesTaken_ = 0;
  unsigned char buffer_[16 * 1024];
  size_t pos_ = 0;
  size_t end_ = 0;
};

void CloseLineReader::operator()(LineReader* reader) const { delete reader; }

namespace {

LineReader* Find(int handle) {
  auto it = state.files.open.find(handle);
  return it == state.files.open.end() ? nullptr : it->second.get();
}

using OpenReader = std::unique_ptr<LineReader, CloseLineReader>;

int Keep(OpenReader reader) {
  const int handle = state.files.nextHandle++;
  state.files.open[handle] = std::move(reader);
  return handle;
}

}  // namespace

int OpenBytesToRead(const std::string& bytes) { return Keep(OpenReader(new LineReader(bytes))); }

}  // namespace kit

int FileRead_open(const char* path, int /*async*/) {
  if (!path) return 0;
  if (const std::string* level = kit::PlayerLevelFileFor(path)) return kit::OpenBytesToRead(*level);
  const std::string mapped = kit::MapPath(path);
  std::string why;
  std::FILE* file = files::OpenToRead(mapped, why);
  if (!file) {
    messages::Say("cannot open " + mapped + ": " + why);
    return 0;
  }
  return kit::Keep(kit::OpenReader(new kit::LineReader(file)));
}

int FileRead_eof(int fileHandle) {
  kit::LineReader* reader = kit::Find(fileHandle);
  return !reader || reader->AtEnd() ? 1 : 0;
}

int FileRead_gets(char* buffer, int bufferSize, int fileHandle) {
  kit::LineReader* reader = kit::Find(fileHandle);
  if (!buffer || bufferSize <= 0) return -1;
  buffer[0] = '\0';
  if (!reader || bufferSize < 2 || reader->AtEnd()) return -1;
  const int limit = std::min(bufferSize - 1, kit::kMaxLineBytes);
  int length = 0;
  for (;;) {
    int c = reader->Peek(0);
    // A full line ends here even when a CR LF follows: that CR LF then ends an empty next line.
    if (c < 0 || length == limit) break;
    if (c == '\r' && reader->Peek(1) == '\n') {
      reader->Skip(2);
      break;
    }
    int width = kit::IsLeadByte(static_cast<unsigned char>(c)) && reader->Peek(1) >= 0 ? 2 : 1;
    if (length + width > limit) break;  // this line is full; the next one starts here
    for (int i = 0; i < width; ++i) buffer[length++] = static_cast<char>(reader->Peek(i));
    reader->Skip(width);
  }
  buffer[length] = '\0';
  return length;
}

int FileRead_close(int fileHandle) { return kit::state.files.open.erase(fileHandle) ? 0 : -1; }
