# embed_icon.cmake -- writes the window icon's bytes into a C++ source as resource 102.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
file(WRITE ${OUTPUT} "// Generated from the window icon; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char kIconResource102[] = {${array}};\n"
  "extern const size_t kIconResource102Size = ${size};\n")
