// prompt_wakeups.h -- the game's thread woken on time, each beat, when other programs keep every core busy.
#pragma once

#include <cstdint>

namespace prompt_wakeups {

// The time slice asked for: the frame's own work takes well under it.
constexpr uint64_t kSliceNanos = 200'000;

// Asks the kernel to give the calling thread, and the threads it starts afterwards, short time slices:
// a thread with a shorter slice than the programs keeping the cores busy is run first when it wakes,
// rather than after one of them has used up its slice (a frame late by milliseconds). Linux 6.12 and
// later honour it, without privilege; older kernels ignore it. Nothing else about the thread changes (a
// player's `nice` stays). False when the kernel refused (a sandbox that forbids the call): the game plays
// as before.
bool Ask();

// The calling thread's time slice as the kernel reports it; 0 when it reports none (before Linux 6.12).
uint64_t CurrentSliceNanos();

// A thread's scheduling settings as sched_getattr and sched_setattr carry them, at the structure's first
// size, which every kernel that has the calls accepts (the C library of Debian 12 declares neither).
struct SchedulingAttributes {
  uint32_t size;
  uint32_t policy;
  uint64_t flags;
  int32_t nice;
  uint32_t priority;
  uint64_t runtime;  // for the normal policy: the time slice, in nanoseconds
  uint64_t deadline;
  uint64_t period;
  bool operator==(const SchedulingAttributes&) const = default;
};

// What Ask writes for a thread that has these settings: the same with the short slice; false when nothing
// is to be asked (a policy the player chose: batch, idle, real time).
bool SliceRequest(const SchedulingAttributes& current, SchedulingAttributes& request);

}  // namespace prompt_wakeups
