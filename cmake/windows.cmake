# windows.cmake -- the Windows build, cross-built with cmake/mingw-w64.cmake: the Win32 backend,
# zorb.exe with its icon, what the headless backend stands on here, and zorb-windows.zip.

# What Windows gives both of its backends (the Win32 one and the headless one): the executable's folder,
# glyphs from GDI (or the built-in atlas where MS Gothic is missing), and the Windows headers as the kit
# includes them.
add_library(zorb_system_windows STATIC
  src/platform/system/executable_dir_win32.cpp
  src/platform/system/glyphs_gdi.cpp
  src/platform/system/windows_api.cpp
)
# Every program's files are opened through the wide API, with their UTF-8 names converted.
target_sources(zorb_files PRIVATE src/platform/system/windows_text.cpp)
target_include_directories(zorb_system_windows PUBLIC src)
# The wide-character API throughout: a narrow call would read UTF-8 texts in the ANSI code page.
target_compile_definitions(zorb_system_windows PUBLIC UNICODE _UNICODE)
target_link_libraries(zorb_system_windows PUBLIC zorb_files zorb_built_in_atlas gdi32)
# What the headless backend (CMakeLists.txt) stands on here: these pieces, its texts drawn by GDI as the game's.
set(ZORB_HEADLESS_SYSTEM zorb_system_windows)

# The Win32 backend (src/platform/win32): the real game on Windows.
add_library(zorb_kit_win32 STATIC
  src/platform/win32/win32_backend.cpp
  src/platform/win32/win32_clock.cpp
  src/platform/win32/controllers/win32_controllers.cpp
  src/platform/win32/sound/mp3_decoder.cpp
  src/platform/win32/sound/win32_sound.cpp
  src/platform/win32/window/win32_input.cpp
  src/platform/win32/window/win32_window.cpp
)
target_link_libraries(zorb_kit_win32 PUBLIC zorb_system_windows zorb_backend_rules user32 gdi32 winmm msacm32 imm32)

# The window icon, resource 102: zorb.rc names res/zorb.ico, found from the source folder.
set(ZORB_ICON_ROOT ${CMAKE_SOURCE_DIR})
set_source_files_properties(src/platform/win32/zorb.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/res/zorb.ico;${CMAKE_SOURCE_DIR}/res/zorb.manifest")

# The version resource, from the version in one place (cmake/version.cmake).
configure_file(src/platform/win32/zorb_version.rc.in ${CMAKE_BINARY_DIR}/generated/zorb_version.rc @ONLY)

add_executable(zorb WIN32 src/platform/win32/win32_entry.cpp src/platform/win32/message_boxes.cpp src/app/zorb_app.cpp
                        src/platform/win32/zorb.rc ${CMAKE_BINARY_DIR}/generated/zorb_version.rc)
target_include_directories(zorb PRIVATE ${ZORB_ICON_ROOT})
# Entered through wWinMain, with the arguments in UTF-16.
target_link_options(zorb PRIVATE -municode)
# Stamped with the time of its commit (the linker takes SOURCE_DATE_EPOCH), not of the build: the same commit
# makes the same zorb.exe whenever it is built.
set_target_properties(zorb PROPERTIES CXX_LINKER_LAUNCHER
  "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${ZORB_SOURCE_DATE_EPOCH}")
target_link_libraries(zorb PRIVATE zorb_code_arguments zorb_command_line zorb_replay zorb_game zorb_kit zorb_kit_win32)

# What tools/measure_wine.py compares zorb.exe with, built with the measuring tools.
if(ZORB_TOOLS OR ZORB_BENCHMARKS)
  add_subdirectory(tools/bare_client)
endif()

# zorb-windows.zip: one folder, zorb/, with zorb.exe and the media folder beside it, all a player needs, a
# player's README.txt, and the licences of what zorb.exe holds, as text files: zorb's, stb_image's, the
# glyph atlas's (IPA Font License), and the mingw-w64 runtime's (winpthreads and the C runtime's start-up
# code are linked in). Every text in CR LF, README.txt with a byte-order mark: as any Windows editor reads
# them (tools/windows_texts.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE ZORB_MEDIA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/*)
set(ZORB_ZIP_ROOT ${CMAKE_BINARY_DIR}/zorb-windows)
set(ZORB_ZIP_STAGE ${ZORB_ZIP_ROOT}/zorb)
configure_file(${CMAKE_SOURCE_DIR}/res/windows/README.txt ${CMAKE_BINARY_DIR}/zorb-windows-README.txt @ONLY
  NEWLINE_STYLE CRLF)
set(ZORB_ZIP_TEXTS ${CMAKE_SOURCE_DIR}/res/windows/README.txt ${CMAKE_SOURCE_DIR}/LICENSE
  ${CMAKE_SOURCE_DIR}/licenses/stb_image.txt ${CMAKE_SOURCE_DIR}/res/glyphs/FONT-LICENSE.txt)
set(ZORB_MINGW_LICENCE "")
find_file(ZORB_MINGW_COPYRIGHT copyright PATHS /usr/share/doc/mingw-w64-x86-64-dev NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ZORB_MINGW_COPYRIGHT)
  set(ZORB_MINGW_LICENCE COMMAND ${CMAKE_COMMAND} -E copy ${ZORB_MINGW_COPYRIGHT} ${ZORB_ZIP_STAGE}/licenses/mingw-w64.txt)
  list(APPEND ZORB_ZIP_TEXTS ${ZORB_MINGW_COPYRIGHT})
else()
  message(WARNING "No /usr/share/doc/mingw-w64-x86-64-dev/copyright: zorb-windows.zip will lack the mingw-w64 runtime's licence")
endif()
set(ZORB_STRIP_EXE "")
if(CMAKE_STRIP)
  # A player needs no debug symbols. strip stamps the program anew, with SOURCE_DATE_EPOCH when it is set.
  set(ZORB_STRIP_EXE COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZORB_SOURCE_DATE_EPOCH} ${CMAKE_STRIP}
    ${ZORB_ZIP_STAGE}/zorb.exe)
endif()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/zorb-windows.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZORB_ZIP_ROOT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORB_ZIP_STAGE}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorb> ${ZORB_ZIP_STAGE}/zorb.exe
  ${ZORB_STRIP_EXE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/media ${ZORB_ZIP_STAGE}/media
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/zorb-windows-README.txt ${ZORB_ZIP_STAGE}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${ZORB_ZIP_STAGE}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/licenses/stb_image.txt ${ZORB_ZIP_STAGE}/licenses/stb_image.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/res/glyphs/FONT-LICENSE.txt ${ZORB_ZIP_STAGE}/licenses/FONT-LICENSE.txt
  ${ZORB_MINGW_LICENCE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/windows_texts.py --bom ${ZORB_ZIP_STAGE}/README.txt
          ${ZORB_ZIP_STAGE}/LICENSE.txt ${ZORB_ZIP_STAGE}/licenses
  # Packed the same, byte for byte, wherever the same commit is built (tools/pack_zip.py).
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py --output ${CMAKE_BINARY_DIR}/zorb-windows.zip
          --from ${ZORB_ZIP_ROOT} --time ${ZORB_SOURCE_DATE_EPOCH} --program zorb/zorb.exe zorb
  DEPENDS zorb ${ZORB_MEDIA_FILES} ${ZORB_ZIP_TEXTS} ${CMAKE_SOURCE_DIR}/tools/pack_zip.py
          ${CMAKE_SOURCE_DIR}/tools/windows_texts.py
  COMMENT "Packing zorb-windows.zip")
add_custom_target(zorb-windows-zip ALL DEPENDS ${CMAKE_BINARY_DIR}/zorb-windows.zip)
