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

}  // namespace prompt_wakeups
