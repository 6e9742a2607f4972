// executable_dir.h -- the folder of the running executable, for finding the media folder beside it: one
// way on each operating system (executable_dir_linux.cpp, _win32.cpp, _web.cpp), linked with whichever
// backend runs there.
#pragma once

#include <string>

namespace executable_dir {

// The folder, without a trailing separator; empty when the system cannot say.
std::string ExecutableDir();

}  // namespace executable_dir
