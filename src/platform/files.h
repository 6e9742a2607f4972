// files.h -- the one way the programs open a file to read and the one way they write a file, each
// failure told plainly with the file's name.
//
// The kit's common half, the backends (a font found by path) and the tools all use these rules, so a
// folder, a device or a full disk is met the same way everywhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace files {

// A UTF-8 name, as every name is inside the programs, as a path of the standard library, and back. A path
// made from a plain string is read in the ANSI code page on Windows, which cannot name every file.
std::filesystem::path PathOf(const std::string& utf8);
std::string TextOf(const std::filesystem::path& path);

// Opens a file to read. Only a regular file is opened: a folder, a device or a pipe is refused at once,
// without waiting for a writer that may never come. Null, with a plain reason in why ("no such file",
// "is a folder", "permission denied", ...), when it cannot be read.
std::FILE* OpenToRead(const std::string& path, std::string& why);

// Reads a whole file under the same rule. A file larger than maxBytes is refused too ("the file is too
// large"), and so is an empty one ("the file is empty") unless emptyAllowed.
bool ReadWhole(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why);
bool ReadWhole(const std::string& path, size_t maxBytes, std::string& text, std::string& why,
               bool emptyAllowed = false);

// Every program calls this first, before it opens anything: a standard stream that its starter closed
// (0, 1 or 2) is opened on the null device, so that the next file or socket opened cannot take its
// number and receive what is written to stderr or stdout. Nothing on Windows, whose C runtime keeps those
// numbers for its streams whether or not the program has them.
void OpenClosedStandardStreams();

// A file being written: every write and the final close are checked. The first failure is said once
// (messages.h), "cannot write FILE: the system's reason", and nothing more is written after it.
//
// One writer at a time: a file is locked before it is emptied, and a second program (or Output) that
// would write it is refused, "cannot write FILE: another zorb is writing it", with the file untouched.
// Devices (/dev/full, /dev/null) and standard output are written as they are, neither locked nor emptied.
class Output {
 public:
  Output() = default;
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Creates or empties the file; "-" is standard output. False when it cannot be (said).
  bool Open(const std::string& path);
  // Takes the file for writing without changing it yet: created if missing, and locked. It is emptied at
  // the first write (or Begin); closed before that, it is left as it was, and one that Claim created is
  // removed again. So a program claims all its outputs first, and one it cannot have leaves no trace of
  // the others. False when it cannot be had (said).
  bool Claim(const std::string& path);
  // Empties a claimed file, for a writer that has its first bytes still to come.
  bool Begin();
  bool Write(const void* data, size_t size);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // From now on each line goes to the system as soon as it is written, for a reader watching the file.
  void FlushEachLine();
  // Hands what was written so far to the system, so that a crash or kill loses none of it.
  bool Flush();
  // Closes the file (standard output is flushed, not closed). False when anything written was lost.
  bool Close();
  // True while nothing has failed.
  bool ok() const { return ok_; }
  bool open() const { return file_ != nullptr; }

 private:
  bool Fail();
  bool Fail(const std::string& why);

  std::string name_;
  std::FILE* file_ = nullptr;
  bool ok_ = true;
  bool flushEachLine_ = false;
  bool begun_ = false;    // emptied and being written (a device or standard output always is)
  bool created_ = false;  // made by Claim, and so removed again if never begun
};

// Writes a whole file at once with an Output. False when it is incomplete (said).
bool WriteWhole(const std::string& path, const void* data, size_t size);

}  // namespace files
