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

# What the browser gives both of its backends (the page's and the headless one of zorb-replay for node): the
# executable's folder, which it has none of.
add_library(zorb_system_web STATIC src/platform/system/executable_dir_web.cpp)
target_include_directories(zorb_system_web PUBLIC src)
# What the headless backend (CMakeLists.txt) stands on here: these pieces, and the built-in atlas for its texts.
set(ZORB_HEADLESS_SYSTEM zorb_system_web zorb_kit_atlas)

# The page's backend: canvas, keys, pads and WebAudio.
add_library(zorb_kit_web STATIC ${ZORB_WEB_DIR}/web_backend.cpp ${ZORB_WEB_DIR}/web_keys.cpp ${ZORB_WEB_DIR}/web_sound.cpp)
target_include_directories(zorb_kit_web PUBLIC src)
target_link_libraries(zorb_kit_web PUBLIC zorb_system_web zorb_kit_atlas zorb_backend_rules)

# The game, and the functions the page calls (web_exports.cpp): the level checker, the link codes, and the
# games it asks for.
add_executable(zorb ${ZORB_WEB_DIR}/web_main.cpp ${ZORB_WEB_DIR}/web_exports.cpp ${ZORB_WEB_DIR}/maze_exports.cpp)
target_link_libraries(zorb PRIVATE zorb_level_check zorb_links zorb_maze_gen zorb_replay zorb_game zorb_kit zorb_kit_web)
target_link_options(zorb PRIVATE
  -sENVIRONMENT=web
  # A factory the page calls for each game: a game after the first is a fresh instance, with no reload.
  -sMODULARIZE -sEXPORT_NAME=createZorb
  # The game's loop blocks: each wait yields to the browser and comes back with the stack it left.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['zorb_web_yield']"
  # No function pointer leads to a wait, so calls through them need no unwinding.
  -sASYNCIFY_IGNORE_INDIRECT
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH
  # The tests put levels of their own into the page's files; the page calls web_exports.cpp's functions
  # through Module.zorbApi (web_exports.js), which hands strings over in memory it allocates.
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--post-js ${ZORB_WEB_DIR}/web_exports.js"
  "SHELL:--js-library ${ZORB_WEB_DIR}/web_library.js"
  # The media packed with LZ4 and unpacked file by file as the game opens them: a tenth of the bytes for
  # the page to receive and copy before the first frame.
  -sLZ4)
# File by file, in the order of their names: a folder would be packed in the order its file system lists it,
# which differs from one checkout to another.
file(GLOB ZORB_WEB_MEDIA RELATIVE ${CMAKE_SOURCE_DIR}/media CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/*)
list(SORT ZORB_WEB_MEDIA)
set(ZORB_WEB_MEDIA_FILES "")
foreach(name IN LISTS ZORB_WEB_MEDIA)
  target_link_options(zorb PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/media/${name}@/media/${name}")
  list(APPEND ZORB_WEB_MEDIA_FILES ${CMAKE_SOURCE_DIR}/media/${name})
endforeach()
set_target_properties(zorb PROPERTIES SUFFIX .js
  LINK_DEPENDS "${ZORB_WEB_DIR}/web_library.js;${ZORB_WEB_DIR}/web_exports.js;${ZORB_WEB_MEDIA_FILES}")
# The packer names each package of media with a random id, which only a page that keeps packages in
# IndexedDB reads (this one does not): made from the package's bytes instead, so that a build is the same
# every time.
add_custom_command(TARGET zorb POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSTEP=package_id -DJS=${CMAKE_BINARY_DIR}/zorb.js -DDATA=${CMAKE_BINARY_DIR}/zorb.data
    -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  VERBATIM)

# The page's maze function alone, for node: the tests (tests/web/maze_gen.test.mjs) ask it for mazes as the
# page does, through Module.zorbApi.maze.
add_executable(zorb-maze ${ZORB_WEB_DIR}/maze_exports.cpp)
target_link_libraries(zorb-maze PRIVATE zorb_maze_gen)
target_link_options(zorb-maze PRIVATE --no-entry -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sMODULARIZE
  -sEXPORT_NAME=createZorbMaze
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']" "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  "SHELL:--post-js ${ZORB_WEB_DIR}/web_exports.js")
set_target_properties(zorb-maze PROPERTIES SUFFIX .js LINK_DEPENDS ${ZORB_WEB_DIR}/web_exports.js)

# The rest of the page (index.html with its style sheet and scripts inside it), its icons, and the
# licences of what it ships (the texts marked as UTF-8); then the service worker, stamped with this
# build's files.
set(ZORB_PAGE_DIR ${ZORB_WEB_DIR}/page)
# What index.html names of the folder's style sheets and scripts goes inside it: all of them are what it
# depends on (sw.js among them, which is harmless).
file(GLOB ZORB_PAGE_INSIDE CONFIGURE_DEPENDS ${ZORB_PAGE_DIR}/index.html ${ZORB_PAGE_DIR}/*.css ${ZORB_PAGE_DIR}/*.js)
set(ZORB_PAGE_FILES ${ZORB_PAGE_DIR}/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/res/icons/zorb-32.png ${CMAKE_SOURCE_DIR}/res/web/zorb-180.png
  ${CMAKE_SOURCE_DIR}/res/web/zorb-192.png ${CMAKE_SOURCE_DIR}/res/web/zorb-512.png)
set(ZORB_PAGE_TEXTS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/licenses/stb_image.txt
  ${CMAKE_SOURCE_DIR}/res/glyphs/FONT-LICENSE.txt)
set(ZORB_PAGE_NAMES zorb.js zorb.wasm zorb.data LICENSE.txt stb_image.txt FONT-LICENSE.txt index.html)
foreach(file IN LISTS ZORB_PAGE_FILES)
  get_filename_component(name ${file} NAME)
  list(APPEND ZORB_PAGE_NAMES ${name})
endforeach()
list(JOIN ZORB_PAGE_NAMES "," ZORB_PAGE_NAME_LIST)
add_custom_target(zorb-page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORB_PAGE_FILES} ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -DSTEP=page -DFROM=${ZORB_PAGE_DIR}/index.html -DTO=${CMAKE_BINARY_DIR}/index.html
    -DVERSION=${ZORB_VERSION} -DADDRESS=${ZORB_PAGE_ADDRESS} -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  # With an extension, so that a web server shows it as text.
  COMMAND ${CMAKE_COMMAND} -DSTEP=text -DFROM=${CMAKE_SOURCE_DIR}/LICENSE -DTO=${CMAKE_BINARY_DIR}/LICENSE.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMAND ${CMAKE_COMMAND} -DSTEP=text -DFROM=${CMAKE_SOURCE_DIR}/licenses/stb_image.txt
    -DTO=${CMAKE_BINARY_DIR}/stb_image.txt -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMAND ${CMAKE_COMMAND} -DSTEP=text -DFROM=${CMAKE_SOURCE_DIR}/res/glyphs/FONT-LICENSE.txt
    -DTO=${CMAKE_BINARY_DIR}/FONT-LICENSE.txt -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMAND ${CMAKE_COMMAND} -DSTEP=worker -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${ZORB_PAGE_DIR}/sw.js
    -DFILES=${ZORB_PAGE_NAME_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  DEPENDS ${ZORB_PAGE_INSIDE} ${ZORB_PAGE_FILES} ${ZORB_PAGE_TEXTS} ${ZORB_PAGE_DIR}/sw.js ${CMAKE_SOURCE_DIR}/cmake/web_page_files.cmake
  COMMENT "Copying the page around the game" VERBATIM)
# The worker's version covers the game's own files too.
add_dependencies(zorb-page zorb)

# zorb-page.zip: those files, the worker and the link preview's picture (below), for any static host, to
# be unpacked as they are into its folder; packed the same, byte for byte, wherever the same commit is built
# (tools/pack_zip.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(zorb-page-zip ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py --output ${CMAKE_BINARY_DIR}/zorb-page.zip
    --from ${CMAKE_BINARY_DIR} --time ${ZORB_SOURCE_DATE_EPOCH} ${ZORB_PAGE_NAMES} sw.js zorb-preview.png
  BYPRODUCTS ${CMAKE_BINARY_DIR}/zorb-page.zip
  COMMENT "Packing zorb-page.zip" VERBATIM)
add_dependencies(zorb-page-zip zorb-page)

# The bare page that tools/measure_web.mjs measures beside the game: the floor, built and served the same way.
add_subdirectory(tools/bare_client)

# The picture a shared link shows beside it (Open Graph, Twitter's large card), made from the game's title
# picture by zorb-link-preview, built for node, and run here. The page names it by its address where the
# build is told where the page will be (-DZORB_PAGE_ADDRESS=https://example.org/zorb/; link previewers
# want a whole address), else beside itself.
set(ZORB_PAGE_ADDRESS "" CACHE STRING "The address the page is served from, ending in /, for its link preview's tags")
add_subdirectory(tools/link_preview)
target_link_options(zorb-link-preview PRIVATE -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME)
set_target_properties(zorb-link-preview PROPERTIES SUFFIX .js)
# Node as it is: the toolchain's emulator passes it a flag that today's node refuses.
find_program(ZORB_NODE_PROGRAM NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zorb-preview.png
  COMMAND ${ZORB_NODE_PROGRAM} $<TARGET_FILE:zorb-link-preview> ${CMAKE_SOURCE_DIR}/media
    ${CMAKE_BINARY_DIR}/zorb-preview.png
  DEPENDS zorb-link-preview ${CMAKE_SOURCE_DIR}/media/taitoru.bmp
  COMMENT "Making the page's link preview from the title picture")
add_custom_target(zorb-link-preview-picture ALL DEPENDS ${CMAKE_BINARY_DIR}/zorb-preview.png)
add_dependencies(zorb-page-zip zorb-link-preview-picture)

# zorb-replay for node: the same game on the headless backend, reading and writing the real files.
target_link_options(zorb-replay PRIVATE -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME)
set_target_properties(zorb-replay PROPERTIES SUFFIX .js CXX_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")
