// web_keys.h -- the kit's key codes of a browser's keys, for web_library.js: the one table of them.
#pragma once

#include <string>

namespace web {

// {"KeyboardEvent.code": the kit's key code of that place on a US keyboard, ...}, every place the kit has
// a key at.
std::string KeyCodesJson();

}  // namespace web
