// prompt_wakeups.cpp -- short time slices for the game's thread, through sched_setattr.
#include "platform/linux/prompt_wakeups.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prompt_wakeups {
namespace {

static_assert(sizeof(SchedulingAttributes) == 48, "the kernel's first size of the structure");
constexpr uint64_t kResetOnFork = 0x01;  // the one flag the kernel reports that a thread may carry

bool Read(SchedulingAttributes& attributes) {
  attributes = {};
  return syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) == 0;
}

}  // namespace

bool SliceRequest(const SchedulingAttributes& current, SchedulingAttributes& request) {
  if (current.policy != SCHED_OTHER) return false;  // a player's own choice (batch, idle, real time) stays
  // Only the slice changes: writing other fields afresh would also reset the thread's nice.
  request = current;
  request.size = sizeof request;
  request.flags &= kResetOnFork;
  request.runtime = kSliceNanos;
  return true;
}

bool Ask() {
  SchedulingAttributes current, request;
  if (!Read(current)) return false;
  if (!SliceRequest(current, request)) return true;
  return syscall(SYS_sched_setattr, 0, &request, 0) == 0;
}

uint64_t CurrentSliceNanos() {
  SchedulingAttributes attributes;
  return Read(attributes) ? attributes.runtime : 0;
}

}  // namespace prompt_wakeups
