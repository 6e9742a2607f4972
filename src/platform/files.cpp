// files.cpp -- opening a file to read only when it is a regular file, and writing one with every failure
// caught.
#include "platform/files.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include "platform/messages.h"

#if defined(_WIN32)
#include <io.h>

#include "platform/system/windows_api.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace files {
namespace {

// What a failed open or stat means to someone who named the file.
std::string OpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EISDIR:
      return "is a folder";
    default:
      return std::strerror(error);
  }
}

#if defined(_WIN32)
// Paths are UTF-8 inside the programs; Windows is given them as UTF-16, since its narrow functions would
// read them in the ANSI code page, which cannot name every folder.
using FileInfo = struct _stat64;
int StatPath(const std::string& path, FileInfo& info) { return _wstat64(windows_text::Widen(path).c_str(), &info); }
int StatFile(std::FILE* file, FileInfo& info) { return _fstat64(_fileno(file), &info); }
std::FILE* OpenPath(const std::string& path, const char* mode) {
  return _wfopen(windows_text::Widen(path).c_str(), windows_text::Widen(mode).c_str());
}
bool RemovePath(const std::string& path) { return _wremove(windows_text::Widen(path).c_str()) == 0; }
bool MakeEmpty(std::FILE* file) { return _chsize_s(_fileno(file), 0) == 0; }

// Windows' locks bar the bytes they cover to every other handle: the lock is on one byte far past the end
// of any file the programs write, which keeps out a second writer while a reader sees everything.
enum class Lock { kTaken, kHeldElsewhere, kNotOffered };
Lock LockToWrite(std::FILE* file) {
  OVERLAPPED at{};
  at.OffsetHigh = 0x40000000;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return Lock::kTaken;
  return GetLastError() == ERROR_LOCK_VIOLATION ? Lock::kHeldElsewhere : Lock::kNotOffered;
}
#else
using FileInfo = struct stat;
int StatPath(const std::string& path, FileInfo& info) { return stat(path.c_str(), &info); }
int StatFile(std::FILE* file, FileInfo& info) { return fstat(fileno(file), &info); }
std::FILE* OpenPath(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
bool RemovePath(const std::string& path) { return unlink(path.c_str()) == 0; }
bool MakeEmpty(std::FILE* file) { return ftruncate(fileno(file), 0) == 0; }

// flock's lock belongs to the open file, not the process: a second Output in the same program is kept
// out too, as a second program is. Released when the file is closed, or the program ends however it ends.
enum class Lock { kTaken, kHeldElsewhere, kNotOffered };
Lock LockToWrite(std::FILE* file) {
  if (flock(fileno(file), LOCK_EX | LOCK_NB) == 0) return Lock::kTaken;
  // A file system without locks (some network and FUSE ones) is written unlocked, as before.
  return errno == EWOULDBLOCK ? Lock::kHeldElsewhere : Lock::kNotOffered;
}
#endif

bool IsFolder(unsigned mode) { return (mode & S_IFMT) == S_IFDIR; }
bool IsRegular(unsigned mode) { return (mode & S_IFMT) == S_IFREG; }

// Why a file of this kind is not read: it is no regular file.
std::string KindFailure(unsigned mode) {
  if (IsFolder(mode)) return "is a folder";
#if defined(S_IFIFO)
  if ((mode & S_IFMT) == S_IFIFO) return "is a pipe, not a file";
#endif
  if ((mode & S_IFMT) == S_IFCHR) return "is a device, not a file";
  return "is not a regular file";
}

}  // namespace

void OpenClosedStandardStreams() {
#if !defined(_WIN32)
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one closed; the loop goes from the lowest up.
    const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
    if (opened >= 0 && opened != stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
#endif
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::FILE* OpenToRead(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "no such file";
    return nullptr;
  }
#if defined(_WIN32)
  FileInfo info{};
  if (StatPath(path, info) != 0) {
    why = OpenFailure(errno);
    return nullptr;
  }
  if (!IsRegular(info.st_mode)) {
    why = KindFailure(info.st_mode);
    return nullptr;
  }
  std::FILE* file = OpenPath(path, "rb");
  if (!file) why = OpenFailure(errno);
  return file;
#else
  // Without O_NONBLOCK, opening a pipe waits for a writer; the kind is then judged on what was opened,
  // so a file swapped in between cannot slip through.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = OpenFailure(errno);
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    why = OpenFailure(errno);
    close(fd);
    return nullptr;
  }
  if (!IsRegular(info.st_mode)) {
    why = KindFailure(info.st_mode);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    why = OpenFailure(errno);
    close(fd);
  }
  return file;
#endif
}

template <typename Bytes>
bool ReadWholeInto(const std::string& path, size_t maxBytes, Bytes& bytes, std::string& why, bool emptyAllowed) {
  bytes.clear();
  std::FILE* file = OpenToRead(path, why);
  if (!file) return false;
  bool read = true;
  // A file known to be too large is refused before a byte of it is read.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    read = size < 0 || static_cast<unsigned long>(size) <= maxBytes;
    if (!read) why = "the file is too large";
    if (read && size > 0) bytes.reserve(static_cast<size_t>(size));
    std::rewind(file);
  }
  char chunk[64 * 1024];
  size_t got;
  while (read && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + got > maxBytes) {
      why = "the file is too large";
      read = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (read && std::ferror(file)) {
    why = std::string("cannot read it: ") + std::strerror(errno);
    read = false;
  }
  std::fclose(file);
  if (read && bytes.empty() && !emptyAllowed) {
    why = "the file is empty";
    read = false;
  }
  if (!read) bytes.clear();
  return read;
}

bool ReadWhole(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why) {
  return ReadWholeInto(path, maxBytes, bytes, why, false);
}

bool ReadWhole(const std::string& path, size_t maxBytes, std::string& text, std::string& why, bool emptyAllowed) {
  return ReadWholeInto(path, maxBytes, text, why, emptyAllowed);
}

Output::~Output() { Close(); }

bool Output::Open(const std::string& path) { return Claim(path) && Begin(); }

bool Output::Claim(const std::string& path) {
  Close();
  ok_ = true;
  flushEachLine_ = false;
  begun_ = true;
  created_ = false;
  if (path == "-") {
    name_ = "standard output";
    file_ = stdout;
    return true;
  }
  name_ = path;
  FileInfo info{};
  const bool existed = StatPath(path, info) == 0;
  // Appending, which never empties the file: it is emptied only once it is locked, and only when it is
  // to be written.
  file_ = OpenPath(path, "ab");
  if (!file_) {
    // Windows refuses a folder as "Permission denied"; the reason that helps is the same everywhere. The
    // look at what is there must not put its own failure in the place of fopen's.
    const int error = errno;
    errno = error != EISDIR && existed && IsFolder(info.st_mode) ? EISDIR : error;
    return Fail();
  }
  if (StatFile(file_, info) != 0 || !IsRegular(info.st_mode)) return true;  // a device is written as it is
  if (LockToWrite(file_) == Lock::kHeldElsewhere) {
    std::fclose(file_);
    file_ = nullptr;
    return Fail("another zorb is writing it");
  }
  begun_ = false;
  created_ = !existed;
  return true;
}

bool Output::Begin() {
  if (!file_ || !ok_) return false;
  if (begun_) return true;
  begun_ = true;
  return MakeEmpty(file_) ? true : Fail();
}

bool Output::Fail() { return Fail(std::strerror(errno)); }

bool Output::Fail(const std::string& why) {
  if (ok_) messages::Say("cannot write " + name_ + ": " + why);
  ok_ = false;
  return false;
}

bool Output::Write(const void* data, size_t size) {
  if (!file_ || !ok_ || !Begin()) return false;
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) return Fail();
  if (flushEachLine_ && std::memchr(data, '\n', size)) return Flush();
  return true;
}

// Flushed here rather than with _IOLBF, which Windows' C runtime takes for full buffering: a reader
// watching the file would see the lines only a buffer at a time.
void Output::FlushEachLine() { flushEachLine_ = true; }

bool Output::Flush() {
  if (!file_ || !ok_ || !Begin()) return false;
  return std::fflush(file_) == 0 ? true : Fail();
}

bool Output::Close() {
  if (!file_) return ok_;
  std::FILE* file = file_;
  file_ = nullptr;
  if (!begun_) {
    // Claimed and never written: left as it was. One made by the claim goes again, while it is still locked
    // (on Windows, where an open file cannot go, just after).
#if !defined(_WIN32)
    if (created_) RemovePath(name_);
#endif
    std::fclose(file);
#if defined(_WIN32)
    if (created_) RemovePath(name_);
#endif
    return ok_;
  }
  if (file == stdout) {
    if (ok_ && (std::fflush(file) != 0 || std::ferror(file))) Fail();
    return ok_;
  }
  const bool flushed = !ok_ || std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (ok_ && (!flushed || !closed)) {
    if (!flushed) errno = flushError;
    Fail();
  }
  return ok_;
}

bool WriteWhole(const std::string& path, const void* data, size_t size) {
  Output out;
  return out.Open(path) && out.Write(data, size) && out.Close();
}

}  // namespace files
