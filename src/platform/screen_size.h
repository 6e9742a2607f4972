// screen_size.h -- the size of the kit's one drawing surface, for the common half, the backends and the tools.
#pragma once

namespace kit {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace kit
