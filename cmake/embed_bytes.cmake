# embed_bytes.cmake -- a file's bytes built into a program as a C++ array (the window icon, the glyph
# atlas), so that the program carries them in itself and has no file to find at run time.
#
# Included, it defines zorb_embed_bytes(INPUT NAME SOURCE_VARIABLE): a rule that writes INPUT's bytes into a
# generated source as `const unsigned char NAME[]` and `const size_t NAMESize`, whose path it puts in
# SOURCE_VARIABLE. Run as a script (-P), with INPUT, OUTPUT and NAME, it writes that source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${INPUT} bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
  get_filename_component(source_name ${INPUT} NAME)
  file(WRITE ${OUTPUT} "// Generated from ${source_name}; do not edit.\n#include <cstddef>\n"
    "extern const unsigned char ${NAME}[] = {${array}};\n"
    "extern const size_t ${NAME}Size = ${size};\n")
  return()
endif()

set(ZORB_EMBED_BYTES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(zorb_embed_bytes input name source_variable)
  set(output ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name} -P ${ZORB_EMBED_BYTES_SCRIPT}
    DEPENDS ${input} ${ZORB_EMBED_BYTES_SCRIPT}
    COMMENT "Building ${input} into the programs"
    VERBATIM)
  set(${source_variable} ${output} PARENT_SCOPE)
endfunction()
