// stb_image_impl.cpp -- the picture decoder: stb_image (Debian's libstb-dev), built for BMP alone.
//
// stb_image is small, well fuzzed and portable to every backend, which SDL's own loader is not.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include "platform/common/stb_image_config.h"
