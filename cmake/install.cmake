# install.cmake -- what `cmake --install` puts in place on Linux: the game and the level checker, the
# media, the desktop entry, icons and metainfo, the manual pages and the licences.

# The installed game finds its media from its own folder: the tree can be moved, or unpacked from a
# package, anywhere.
file(RELATIVE_PATH ZORB_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorb)
target_compile_definitions(zorb_kit PRIVATE ZORB_DATA_FROM_BINDIR="${ZORB_DATA_FROM_BINDIR}")

install(TARGETS zorb zorb-level RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY media DESTINATION ${CMAKE_INSTALL_DATADIR}/zorb)
install(FILES res/zorb.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/zorb.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
