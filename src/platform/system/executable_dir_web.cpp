// executable_dir_web.cpp -- no executable folder under Emscripten: the media folder is found from the
// working directory (the page's root, or node's current folder).
#include "platform/system/executable_dir.h"

namespace executable_dir {

std::string ExecutableDir() { return ""; }

}  // namespace executable_dir
