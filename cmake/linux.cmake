# linux.cmake -- the Linux build: the X11 backend (its window on Xlib and MIT-SHM, its sound on ALSA, its
# controllers on SDL2), what Linux gives both of its backends, zorb, the level checker, the install and the
# Debian package, and the tools that make and look at the media.

find_package(PkgConfig REQUIRED)
# SDL2 is loaded at run time once a controller is plugged in: its headers only.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# ALSA and libmpg123 are loaded at run time, when the Linux backend's sound device opens: headers only.
pkg_check_modules(ALSA REQUIRED alsa)
pkg_check_modules(MPG123 REQUIRED libmpg123)

# What Linux gives both of its backends (the X11 one and the headless one): the executable's folder, one
# way to load a library at run time, and the XDG base folders.
add_library(zorb_system_linux STATIC src/platform/system/executable_dir_linux.cpp
                                     src/platform/system/run_time_library.cpp src/platform/system/xdg_folders.cpp)
target_include_directories(zorb_system_linux PUBLIC src)
target_link_libraries(zorb_system_linux PUBLIC ${CMAKE_DL_LIBS})
# What the headless backend (CMakeLists.txt) stands on here: these pieces, and the built-in atlas for its texts.
set(ZORB_HEADLESS_SYSTEM zorb_system_linux zorb_kit_atlas)

# The Linux backend (src/platform/linux): its window on plain Xlib and MIT-SHM, its sound on ALSA, its
# controllers on SDL2. Each part is a library of its own, tested on its own.
#
# Controllers: SDL2's joystick and game controller layers, loaded at run time once a joystick device is
# there (its headers only).
add_library(zorb_linux_controllers STATIC src/platform/linux/controllers/sdl_controllers.cpp
                                          src/platform/linux/controllers/sdl_joystick_library.cpp
                                          src/platform/linux/controllers/joystick_devices.cpp)
target_include_directories(zorb_linux_controllers PUBLIC src)
target_include_directories(zorb_linux_controllers PRIVATE ${SDL2_INCLUDE_DIRS})
target_link_libraries(zorb_linux_controllers PUBLIC zorb_files zorb_messages zorb_system_linux)
if(ZORB_TOOLS OR ZORB_BENCHMARKS)
  # What the controllers cost a process, with and without a joystick (see the program's head).
  add_executable(zorb-controller-cost tools/controller_cost/controller_cost.cpp)
  target_include_directories(zorb-controller-cost PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(zorb-controller-cost PRIVATE zorb_linux_controllers)
endif()

# Sound: ALSA for the device, libmpg123 for the MP3s, both loaded when it opens.
add_library(zorb_linux_sound STATIC src/platform/linux/sound/alsa_sound.cpp src/platform/linux/sound/mp3_decoder.cpp
                                    src/platform/linux/sound/sound_libraries.cpp
                                    src/platform/linux/sound/voice_mixer.cpp)
target_include_directories(zorb_linux_sound PUBLIC src)
target_include_directories(zorb_linux_sound SYSTEM PRIVATE ${ALSA_INCLUDE_DIRS} ${MPG123_INCLUDE_DIRS})
target_link_libraries(zorb_linux_sound PUBLIC zorb_system_linux zorb_messages)

# The window: plain Xlib and MIT-SHM.
find_package(X11 REQUIRED)
if(NOT X11_Xext_FOUND)
  message(FATAL_ERROR "the Linux backend needs libXext (libxext-dev)")
endif()
# The window icon, resource 102, built into the executable at 32 px, and at the other sizes drawn for
# a desktop.
zorb_embed_bytes(${CMAKE_SOURCE_DIR}/res/zorb-32.bmp kIconResource102 ZORB_ICON_CPP)
zorb_embed_bytes(${CMAKE_SOURCE_DIR}/res/zorb-16.bmp kWindowIcon16 ZORB_ICON16_CPP)
zorb_embed_bytes(${CMAKE_SOURCE_DIR}/res/zorb-48.bmp kWindowIcon48 ZORB_ICON48_CPP)
# What it reads of the X keyboard and the icon, and the pixels of each visual: plain rules, tested on their own.
add_library(zorb_x11_rules STATIC src/platform/linux/window/x11_keys.cpp src/platform/linux/window/x11_icon.cpp
                                  src/platform/linux/window/x11_pixels.cpp)
target_include_directories(zorb_x11_rules PUBLIC src)
target_include_directories(zorb_x11_rules PRIVATE ${X11_INCLUDE_DIR})
target_link_libraries(zorb_x11_rules PUBLIC zorb_backend_rules)
add_library(zorb_linux_window STATIC
  src/platform/linux/window/x11_events.cpp
  src/platform/linux/window/x11_input.cpp
  src/platform/linux/window/x11_monitors.cpp
  src/platform/linux/window/x11_present.cpp
  src/platform/linux/window/x11_window.cpp
  ${ZORB_ICON_CPP} ${ZORB_ICON16_CPP} ${ZORB_ICON48_CPP}
)
target_include_directories(zorb_linux_window PUBLIC src)
target_link_libraries(zorb_linux_window PUBLIC zorb_x11_rules zorb_kit_atlas zorb_system_linux zorb_backend_rules X11::X11
                                               X11::Xext)

# The backend itself: its life's steps, the clock, the game thread's prompt wake-ups, and its parts.
add_library(zorb_kit_linux STATIC src/platform/linux/linux_backend.cpp src/platform/linux/linux_clock.cpp
                                  src/platform/linux/prompt_wakeups.cpp)
target_include_directories(zorb_kit_linux PUBLIC src)
target_link_libraries(zorb_kit_linux PUBLIC zorb_linux_window zorb_linux_sound zorb_linux_controllers)

# The media beside the binary, as after an install: the game then starts from any working directory.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/media ${CMAKE_BINARY_DIR}/media SYMBOLIC)

add_executable(zorb src/app/zorb_main.cpp src/app/zorb_app.cpp)
target_link_libraries(zorb PRIVATE zorb_code_arguments zorb_command_line zorb_replay zorb_game zorb_kit zorb_kit_linux)

add_subdirectory(tools/level_check)
include(cmake/install.cmake)
include(cmake/package.cmake)
# The tools that make and look at the media are run where the game is developed; the tests check
# the committed media against the generator.
if(ZORB_TOOLS OR ZORB_TESTS)
  add_subdirectory(tools/mediagen)
  add_subdirectory(tools/preview)
  add_subdirectory(tools/glyph_atlas)
endif()
# What tools/measure.py compares zorb with, built with the measuring tools.
if(ZORB_TOOLS OR ZORB_BENCHMARKS)
  add_subdirectory(tools/bare_client)
endif()
