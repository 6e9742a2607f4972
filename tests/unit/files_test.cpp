// files_test.cpp -- the rule for every file the programs read (a regular file only, never waiting on a
// pipe, each refusal with its plain reason) and for every file they write (each failure said once, with
// the file's name and the system's reason).
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
void Check(bool, const std::function<void()>& check) { check(); }
#else
// Who plays when the tests run as root: nobody.
struct Player {
  uid_t uid = 65534;
  gid_t gid = 65534;
};
Player ThePlayer() {
  const passwd* nobody = getpwnam("nobody");
  return nobody ? Player{nobody->pw_uid, nobody->pw_gid} : Player{};
}

// Makes path the player's own, as the files a player locks are.
void OwnedByThePlayer(const std::string& path) {
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), ThePlayer().uid, ThePlayer().gid), 0) << path;
  }
}

// Runs the check, with a player's rights when asked. Root may read and write any file whatever its
// permissions, so as root such a check runs on a thread whose file system identity is nobody's: that
// identity is the thread's own, and the test runner keeps root's.
void Check(bool withPlayersRights, const std::function<void()>& check) {
  if (!withPlayersRights || geteuid() != 0) return check();
  std::thread([&check] {
    const Player player = ThePlayer();
    setfsgid(player.gid);
    setfsuid(player.uid);
    ASSERT_EQ(static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))), player.uid) << "could not leave root's rights";
    check();
  }).join();
}
#endif

class Files : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(folder_);
    // Whatever the umask, anyone may look into the folder: a refusal comes from the thing inside it.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  std::string Write(const char* name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  fs::path folder_ = fs::temp_directory_path() / ("zorb_files_test_" + std::to_string(getpid()));
};

struct ReadCase {
  const char* name;
  std::function<std::string(const Files&)> make;  // makes the thing to read, gives its path
  const char* opened;                             // why OpenToRead refuses it; "" when it opens
  const char* readWhole;                          // why ReadWhole (at most 16 bytes) refuses it
  bool asPlayer = false;                          // checked with a player's rights, not root's
};

class ReadRule : public Files, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRule, GivesEachKindItsOwnReasonAndNeverWaits) {
  const std::string path = GetParam().make(*this);
  Check(GetParam().asPlayer, [&] {
    std::string why;
    std::FILE* file = files::OpenToRead(path, why);
    EXPECT_EQ(file == nullptr ? why : "", GetParam().opened);
    if (file) std::fclose(file);
    std::string bytes;
    why.clear();
    files::ReadWhole(path, 16, bytes, why);
    EXPECT_EQ(why, GetParam().readWhole);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadRule,
    ::testing::Values(
        ReadCase{"Regular", [](const Files& f) { return f.Write("level.txt", "0123"); }, "", ""},
        ReadCase{"Missing", [](const Files& f) { return f.Path("missing.txt"); }, "no such file", "no such file"},
        ReadCase{"InsideAFile", [](const Files& f) { return f.Write("plain", "x") + "/map1.txt"; }, "no such file",
                 "no such file"},
        ReadCase{"Folder",
                 [](const Files& f) {
                   fs::create_directory(f.Path("map1.txt"));
                   return f.Path("map1.txt");
                 },
                 "is a folder", "is a folder"},
        ReadCase{"Empty", [](const Files& f) { return f.Write("empty.txt", ""); }, "", "the file is empty"},
        ReadCase{"TooLarge", [](const Files& f) { return f.Write("large.txt", std::string(17, '0')); }, "",
                 "the file is too large"},
#if !defined(_WIN32)
        ReadCase{"Device", [](const Files&) { return std::string("/dev/zero"); }, "is a device, not a file",
                 "is a device, not a file"},
        // Nobody writes to it: opening it the ordinary way would wait for ever.
        ReadCase{"NamedPipeWithNoWriter",
                 [](const Files& f) {
                   mkfifo(f.Path("pipe").c_str(), 0600);
                   return f.Path("pipe");
                 },
                 "is a pipe, not a file", "is a pipe, not a file"},
        ReadCase{"NoPermission",
                 [](const Files& f) {
                   const std::string path = f.Write("secret.txt", "0123");
                   chmod(path.c_str(), 0);
                   OwnedByThePlayer(path);
                   return path;
                 },
                 "permission denied", "permission denied", true},
#endif
        ReadCase{"NoName", [](const Files&) { return std::string(); }, "no such file", "no such file"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  std::function<std::string(const Files&)> make;  // gives the path to write
  std::string reason;                             // the system's reason; "" when the file is written whole
  bool asPlayer = false;                          // checked with a player's rights, not root's
};

class WriteRule : public Files, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRule, SaysTheFirstFailureOnceWithTheFilesName) {
  const std::string path = GetParam().make(*this);
  const std::string line(100, 'x');
  ::testing::internal::CaptureStderr();
  bool whole = false;
  Check(GetParam().asPlayer, [&] {
    files::Output out;
    out.Open(path);
    for (int i = 0; i < 2000; ++i) out.Write(line + "\n");  // past any buffer
    out.Flush();
    out.Write("the end\n");
    whole = out.Close();
  });
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(whole, GetParam().reason.empty());
  EXPECT_EQ(said, GetParam().reason.empty() ? "" : "zorb: cannot write " + path + ": " + GetParam().reason + "\n");
  if (whole) {
    EXPECT_EQ(fs::file_size(path), 2000u * 101 + 8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, WriteRule,
    ::testing::Values(WriteCase{"Regular", [](const Files& f) { return f.Path("trace.txt"); }, ""},
                      WriteCase{"Folder", [](const Files& f) { return f.folder_.string(); }, "Is a directory"},
                      WriteCase{"MissingFolder", [](const Files& f) { return f.Path("no/such/trace.txt"); },
                                "No such file or directory"},
#if !defined(_WIN32)
                      WriteCase{"FullDisk", [](const Files&) { return std::string("/dev/full"); },
                                "No space left on device"},
                      WriteCase{"NoPermission",
                                [](const Files& f) {
                                  fs::create_directory(f.Path("locked"));
                                  chmod(f.Path("locked").c_str(), 0500);
                                  OwnedByThePlayer(f.Path("locked"));
                                  return f.Path("locked/trace.txt");
                                },
                                "Permission denied", true},
#endif
                      WriteCase{"NoName", [](const Files&) { return std::string(); }, "No such file or directory"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A reader watching a trace or the frame times sees each line as soon as it is written, on every system.
TEST_F(Files, FlushEachLineHandsEveryCompleteLineToTheSystemAtOnce) {
  files::Output out;
  ASSERT_TRUE(out.Open(Path("times.txt")));
  out.FlushEachLine();
  std::string written;
  for (const char* piece : {"1 2 1\n", "3 4 ", "0\n", "5 6 1\n7 8 1\n", "9 10"}) {
    EXPECT_TRUE(out.Write(piece));
    written += piece;
    const std::string complete = written.substr(0, written.rfind('\n') + 1);
    std::string seen;
    std::string why;
    ASSERT_TRUE(files::ReadWhole(Path("times.txt"), 1 << 10, seen, why)) << why;
    EXPECT_EQ(seen.substr(0, complete.size()), complete) << "after writing \"" << piece << '"';
  }
  EXPECT_TRUE(out.Close());
}

// Two games given the same --record or --trace file: the second is refused and the first writes on, its
// file whole; once it is done the file may be written again.
TEST_F(Files, OneWriterAtATime) {
  const std::string path = Path("game.rec");
  files::Output first, second;
  ASSERT_TRUE(first.Open(path));
  EXPECT_TRUE(first.Write("zorb-recording 1\n"));
  EXPECT_TRUE(first.Flush());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(second.Open(path));
  EXPECT_FALSE(second.Claim(path));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zorb: cannot write " + path +
                                                          ": another zorb is writing it\nzorb: cannot write " + path +
                                                          ": another zorb is writing it\n");
  EXPECT_FALSE(second.Write("seed 2\n"));
  EXPECT_TRUE(first.Write("seed 1\n"));
  EXPECT_TRUE(first.Close());
  std::string written, why;
  ASSERT_TRUE(files::ReadWhole(path, 1 << 10, written, why)) << why;
  EXPECT_EQ(written, "zorb-recording 1\nseed 1\n");
  EXPECT_TRUE(second.Open(path));
  EXPECT_TRUE(second.Close());
}

#if !defined(_WIN32)
// A device is no file to keep for oneself: any number of programs may write to /dev/null at once.
TEST_F(Files, DevicesAreWrittenWithoutALock) {
  files::Output first, second;
  EXPECT_TRUE(first.Open("/dev/null"));
  EXPECT_TRUE(second.Open("/dev/null"));
  EXPECT_TRUE(first.Write("x") && second.Write("y"));
  EXPECT_TRUE(first.Close() && second.Close());
}
#endif

// A program claims every output before it writes any: closed unwritten (a later output could not be had,
// the game could not start), a claimed file is as it was, and one the claim made is gone again.
TEST_F(Files, AClaimedFileIsLeftAsItWasUntilItIsWritten) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file there
    const char* write;   // nullptr: closed unwritten; "": only begun
    const char* after;   // nullptr: no file there
  };
  const Case cases[] = {
      {"missing, closed unwritten", nullptr, nullptr, nullptr},
      {"old, closed unwritten", "old trace\n", nullptr, "old trace\n"},
      {"old, begun", "old trace\n", "", ""},
      {"old, written", "old trace\n", "{\"frame\":1}\n", "{\"frame\":1}\n"},
      {"missing, written", nullptr, "{\"frame\":1}\n", "{\"frame\":1}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("out.trace");
    fs::remove(path);
    if (c.before) Write("out.trace", c.before);
    {
      files::Output out;
      ASSERT_TRUE(out.Claim(path));
      EXPECT_TRUE(fs::exists(path)) << "claimed, so that nobody else has it";
      if (c.write) {
        EXPECT_TRUE(out.Begin());
        EXPECT_TRUE(out.Write(c.write));
      }
      EXPECT_TRUE(out.Close());
    }
    ASSERT_EQ(fs::exists(path), c.after != nullptr);
    if (!c.after) continue;
    std::string written, why;
    files::ReadWhole(path, 1 << 10, written, why, true);
    EXPECT_EQ(written, c.after);
  }
}

#if !defined(_WIN32)
// A game started with stderr closed (zorb 2>&-, as some launchers do): what it opens next would take that
// number and receive every message. The null device takes it first.
TEST(StandardStreams, AClosedOneIsOpenedOnTheNullDeviceBeforeAnythingElse) {
  for (const int closed : {0, 1, 2}) {
    SCOPED_TRACE(closed);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(closed);
      files::OpenClosedStandardStreams();
      struct stat stream {
      }, null{};
      const int next = open("/dev/null", O_RDONLY);
      const bool onNull = fstat(closed, &stream) == 0 && stat("/dev/null", &null) == 0 &&
                          stream.st_rdev == null.st_rdev && S_ISCHR(stream.st_mode);
      _exit(onNull && next > 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}
#endif

TEST_F(Files, WriteWholeWritesEveryByteOrSaysWhy) {
  const std::string bytes(70000, '\x42');
  EXPECT_TRUE(files::WriteWhole(Path("whole.bin"), bytes.data(), bytes.size()));
  std::string back;
  std::string why;
  ASSERT_TRUE(files::ReadWhole(Path("whole.bin"), 1 << 20, back, why)) << why;
  EXPECT_EQ(back, bytes);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files::WriteWhole(folder_.string(), bytes.data(), bytes.size()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zorb: cannot write " + folder_.string() + ": Is a directory\n");
}

}  // namespace
