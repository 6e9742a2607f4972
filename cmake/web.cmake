# web.cmake -- the browser build, made with Emscripten (emcmake cmake -S . -B build-web): the page in one
# folder (index.html, zorb.js, zorb.wasm, zorb.data and the licences), and zorb-replay for node.

# A page is for players: optimised and without debug information (a tenth of the size), unless a build
# type was asked for.
if("$CACHE{CMAKE_BUILD_TYPE}" STREQUAL "")
  set(CMAKE_BUILD_TYPE Release)
endif()

# Debian's Emscripten links with JavaScript tools run by the system's node, which finds their modules
# (acorn and friends) only there.
if(DEFINED ENV{NODE_PATH})
  set(ZORB_NODE_PATH $ENV{NODE_PATH})
else()
  set(ZORB_NODE_PATH /usr/share/nodejs)
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZORB_NODE_PATH})

# Vector instructions (every browser since 2023): the picture's copies and its conversion for the canvas
# take a third less time a frame.
string(APPEND CMAKE_CXX_FLAGS " -msimd128")

set(ZORB_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)

# The page's backend: canvas, keys, pads and WebAudio.
add_library(zorb_kit_web STATIC ${ZORB_WEB_DIR}/web_backend.cpp ${ZORB_WEB_DIR}/web_sound.cpp
  ${ZORB_WEB_DIR}/executable_dir_web.cpp)
target_include_directories(zorb_kit_web PUBLIC src)
target_link_libraries(zorb_kit_web PUBLIC zorb_kit_atlas)

add_executable(zorb ${ZORB_WEB_DIR}/web_main.cpp)
target_link_libraries(zorb PRIVATE zorb_game zorb_kit zorb_kit_web)
target_link_options(zorb PRIVATE
  -sENVIRONMENT=web
  # The game's loop blocks: each wait yields to the browser and comes back with the stack it left.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['zorb_web_yield']"
  # No function pointer leads to a wait, so calls through them need no unwinding.
  -sASYNCIFY_IGNORE_INDIRECT
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH
  # The tests put levels of their own into the page's files.
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "SHELL:--js-library ${ZORB_WEB_DIR}/web_library.js"
  # The media packed with LZ4 and unpacked file by file as the game opens them: a tenth of the bytes for
  # the page to receive and copy before the first frame.
  -sLZ4
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/media@/media")
set_target_properties(zorb PROPERTIES SUFFIX .js LINK_DEPENDS "${ZORB_WEB_DIR}/web_library.js")

# The rest of the page, and the licences of what it ships.
set(ZORB_PAGE_FILES
  ${ZORB_WEB_DIR}/page/index.html
  ${ZORB_WEB_DIR}/page/page.js
  ${ZORB_WEB_DIR}/page/page.css
  ${CMAKE_SOURCE_DIR}/res/icons/zorb-32.png
  ${CMAKE_SOURCE_DIR}/licenses/stb_image.txt
  ${CMAKE_SOURCE_DIR}/res/glyphs/FONT-LICENSE.txt)
add_custom_target(zorb-page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORB_PAGE_FILES} ${CMAKE_BINARY_DIR}
  # With an extension, so that a web server shows it as text.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt
  DEPENDS ${ZORB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Copying the page around the game")

# zorb-replay for node: the same game on the headless backend, reading and writing the real files.
add_library(zorb_kit_headless STATIC src/platform/headless/headless_backend.cpp ${ZORB_WEB_DIR}/executable_dir_web.cpp)
target_include_directories(zorb_kit_headless PUBLIC src)
target_link_libraries(zorb_kit_headless PUBLIC zorb_kit_atlas)
target_link_options(zorb-replay PRIVATE -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME)
set_target_properties(zorb-replay PROPERTIES SUFFIX .js CXX_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")
