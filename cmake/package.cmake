# package.cmake -- zorb's Debian package: `cpack -G DEB` in the build folder packs what the install
# rules put in place, under /usr, with the programs in /usr/games.

set(CPACK_PACKAGE_NAME zorb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the zorb developers")
set(CPACK_PACKAGE_CONTACT ${ZORB_PACKAGE_CONTACT})  # install.cmake's
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)  # a player needs no debug symbols

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games keep their programs in /usr/games (install.cmake moves them there for the package).
set(CPACK_CUSTOM_INSTALL_VARIABLES ZORB_INSTALL_GAMES_DIR=ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "small maze game: eat the dots, flee the enemies, reach the star
Steer the chomping hero through a maze of 20 by 15 cells, eat the dots and keep
away from the three enemies that chase it. The key opens the key walls but
makes the enemies faster; the star ends the game won. Four mazes, 10 to 60
dots, keyboard or game controller.
.
The package also holds zorb-level, which checks level files as the game loads
them.")
# What the executables link, as dpkg-shlibdeps finds it (Xlib and its shared-memory extension); and what
# the game loads only when it runs, which no linker sees: ALSA and libmpg123 when the sound starts, SDL2
# once a controller is plugged in; RandR and Xinerama to find the monitors as the window opens. The texts'
# glyphs are built into the game: no font is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libmpg123-0, libsdl2-2.0-0, libxrandr2, libxinerama1")

include(CPack)
