// run_time_library_test.cpp -- a library loaded late that cannot be loaded is said with the real reason:
// not installed only when the loader finds no such file.
#include "platform/system/run_time_library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Every file descriptor taken, as with ulimit -n 8 and a game that has opened its recording and trace.
class NoFileDescriptorLeft {
 public:
  NoFileDescriptorLeft() {
    getrlimit(RLIMIT_NOFILE, &limit_);
    rlimit lowered = limit_;
    lowered.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(fd);
  }
  ~NoFileDescriptorLeft() {
    for (int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &limit_);
  }

 private:
  rlimit limit_{};
  std::vector<int> taken_;
};

TEST(RunTimeLibrary, SaysTheLoadersReasonUnlessTheLibraryIsMissing) {
  const char* name = "libzorb-test-absent.so.9";
  std::string why;
  EXPECT_EQ(run_time_library::Open({name, "libzorb-test-absent.so"}, "libabsent", why), nullptr);
  EXPECT_EQ(why, "libabsent is not installed");
  {
    NoFileDescriptorLeft full;
    EXPECT_EQ(run_time_library::Open({name}, "libabsent", why), nullptr);
  }
  EXPECT_EQ(why, std::string("libabsent cannot be loaded: ") + name +
                     ": cannot open shared object file: Too many open files");
}

}  // namespace
