// prompt_wakeups.cpp -- short time slices for the game's thread, through sched_setattr. The C library
// of Debian 12 declares neither the call nor its structure, so both are spelled out here, at the
// structure's first size, which every kernel that has the call accepts.
#include "platform/linux/prompt_wakeups.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prompt_wakeups {
namespace {

struct SchedulingAttributes {
  uint32_t size;
  uint32_t policy;
  uint64_t flags;
  int32_t nice;
  uint32_t priority;
  uint64_t runtime;  // for the normal policy: the time slice, in nanoseconds
  uint64_t deadline;
  uint64_t period;
};
static_assert(sizeof(SchedulingAttributes) == 48, "the kernel's first size of the structure");
constexpr uint64_t kResetOnFork = 0x01;  // the one flag the kernel reports that a thread may carry

bool Read(SchedulingAttributes& attributes) {
  attributes = {};
  return syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) == 0;
}

}  // namespace

bool Ask() {
  // Read first and change only the slice: writing the structure whole would also reset the thread's nice.
  SchedulingAttributes attributes;
  if (!Read(attributes)) return false;
  if (attributes.policy != SCHED_OTHER) return true;  // a player's own choice (batch, idle, real time) stays
  attributes.size = sizeof attributes;
  attributes.flags &= kResetOnFork;
  attributes.runtime = kSliceNanos;
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

uint64_t CurrentSliceNanos() {
  SchedulingAttributes attributes;
  return Read(attributes) ? attributes.runtime : 0;
}

}  // namespace prompt_wakeups
