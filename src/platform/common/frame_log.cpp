// frame_log.cpp -- when ZORB_FRAME_TIMES names a file, the time of every present goes there, one line
// each: microseconds since the kit's clock started, CLOCK_MONOTONIC microseconds (on Linux, for
// start-up measurements), and 1 when pixels reached the display, 0 when the picture was unchanged or
// there was nothing to show it in yet. For measuring pacing and start-up; nothing is written otherwise.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/files.h"

namespace kit {

void LogPresent(bool sent) {
  files::Output& logFile = state.frameLog.file;
  if (!state.frameLog.looked) {
    state.frameLog.looked = true;
    if (const char* path = std::getenv("ZORB_FRAME_TIMES"); path && *path && logFile.Open(path)) {
      logFile.FlushEachLine();
    }
  }
  if (!logFile.open()) return;
  long long monotonic = 0;
#if defined(CLOCK_MONOTONIC)
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  monotonic = static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
#endif
  logFile.Write(std::to_string(backend::NowMicros()) + " " + std::to_string(monotonic) + (sent ? " 1\n" : " 0\n"));
}

}  // namespace kit
