// prompt_wakeups_test.cpp -- the short time slice reaches the kernel, on a thread of its own each time so
// that the test runner's thread is left as it was, and nothing else about the thread changes.
#include "platform/linux/prompt_wakeups.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace {

// Runs body on a new thread and waits for it: the kernel's scheduling settings belong to a thread.
template <typename Body>
void OnThreadOfItsOwn(Body body) {
  std::thread(body).join();
}

TEST(PromptWakeups, TheKernelKeepsTheSliceAsked) {
  OnThreadOfItsOwn([] {
    const bool reportsSlices = prompt_wakeups::CurrentSliceNanos() != 0;
    EXPECT_TRUE(prompt_wakeups::Ask());
    if (!reportsSlices) {
      GTEST_SKIP() << "this kernel has no time slices to ask for (before Linux 6.12)";
    }
    EXPECT_EQ(prompt_wakeups::CurrentSliceNanos(), prompt_wakeups::kSliceNanos);
  });
}

TEST(PromptWakeups, APlayersNiceStays) {
  OnThreadOfItsOwn([] {
    const int thread = static_cast<int>(gettid());
    ASSERT_EQ(setpriority(PRIO_PROCESS, thread, 7), 0);
    EXPECT_TRUE(prompt_wakeups::Ask());
    EXPECT_EQ(getpriority(PRIO_PROCESS, thread), 7);
  });
}

}  // namespace
