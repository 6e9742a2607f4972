// executable_dir_web.cpp -- no executable folder under Emscripten: the media folder is found from the
// working directory (the page's root, or node's current folder).
#include "platform/backend.h"

namespace backend {

std::string ExecutableDir() { return ""; }

}  // namespace backend
