// prompt_wakeups_test.cpp -- what is asked of the kernel for each thread it may find (only the slice
// changes, a player's policy is left alone), and, where the kernel keeps slices, that it keeps the one asked,
// on a thread of its own each time so that the test runner's thread is left as it was.
#include "platform/linux/prompt_wakeups.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace prompt_wakeups {
void PrintTo(const SchedulingAttributes& a, std::ostream* os) {
  *os << "{size " << a.size << ", policy " << a.policy << ", flags " << a.flags << ", nice " << a.nice << ", priority "
      << a.priority << ", runtime " << a.runtime << "}";
}
}  // namespace prompt_wakeups

namespace {

using prompt_wakeups::SchedulingAttributes;

constexpr uint64_t kResetOnFork = 0x01, kKeepParams = 0x10, kUtilClampMin = 0x20;

struct RequestCase {
  const char* name;
  SchedulingAttributes current;
  bool asked;
  SchedulingAttributes request;  // when asked
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class SliceRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(SliceRequests, ChangeOnlyTheSliceOfANormalThread) {
  const RequestCase& c = GetParam();
  SchedulingAttributes request{};
  EXPECT_EQ(prompt_wakeups::SliceRequest(c.current, request), c.asked);
  if (c.asked) {
    EXPECT_EQ(request, c.request);
  }
}

constexpr uint64_t kSlice = prompt_wakeups::kSliceNanos;
constexpr uint64_t kDefaultSlice = 2'800'000;

INSTANTIATE_TEST_SUITE_P(
    Threads, SliceRequests,
    ::testing::Values(
        RequestCase{
            "Normal", {48, SCHED_OTHER, 0, 0, 0, kDefaultSlice, 0, 0}, true, {48, SCHED_OTHER, 0, 0, 0, kSlice, 0, 0}},
        // A player's nice stays, and a reset on fork; flags the kernel only reports are not written back.
        RequestCase{"NicedResettingOnFork",
                    {48, SCHED_OTHER, kResetOnFork | kKeepParams | kUtilClampMin, 7, 0, kDefaultSlice, 0, 0},
                    true,
                    {48, SCHED_OTHER, kResetOnFork, 7, 0, kSlice, 0, 0}},
        // Read at a larger size by a newer kernel: written at the size the call is made with.
        RequestCase{"ReportedAtALargerSize",
                    {56, SCHED_OTHER, 0, -3, 0, kDefaultSlice, 0, 0},
                    true,
                    {48, SCHED_OTHER, 0, -3, 0, kSlice, 0, 0}},
        RequestCase{"Batch", {48, SCHED_BATCH, 0, 5, 0, kDefaultSlice, 0, 0}, false, {}},
        RequestCase{"Idle", {48, SCHED_IDLE, 0, 0, 0, 0, 0, 0}, false, {}},
        RequestCase{"RealTime", {48, SCHED_FIFO, 0, 0, 10, 0, 0, 0}, false, {}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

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
      GTEST_SKIP() << "this kernel has no time slices to ask for (before Linux 6.12): what is asked is "
                      "checked by SliceRequests";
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
