# install.cmake -- what `cmake --install` puts in place on Linux: the game and the level checker, the
# media, the desktop entry with its icons, metainfo and recordings' file type, the manual pages, and the
# licences.

# The installed game finds its media from its own folder: the tree can be moved, or unpacked from a
# package, anywhere.
file(RELATIVE_PATH ZORB_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorb)
target_compile_definitions(zorb_kit PRIVATE ZORB_DATA_FROM_BINDIR="${ZORB_DATA_FROM_BINDIR}")

# The desktop id, in reverse-DNS form as AppStream asks: it names the desktop entry and the metainfo.
set(ZORB_APP_ID io.github.zorbgame.zorb)
# Who answers for the package, and signs its changelog's entries.
set(ZORB_PACKAGE_CONTACT "the zorb developers <zorb@users.noreply.example>")

install(TARGETS zorb zorb-level RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY media DESTINATION ${CMAKE_INSTALL_DATADIR}/zorb)

install(FILES res/zorb.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${ZORB_APP_ID}.desktop)
# Recordings as a file type of their own, which the desktop entry opens: a double-click replays one.
install(FILES res/zorb.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${ZORB_APP_ID}.xml)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES res/icons/zorb-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME zorb.png)
endforeach()
set(ZORB_GENERATED ${CMAKE_BINARY_DIR}/generated)
configure_file(res/zorb.metainfo.xml.in ${ZORB_GENERATED}/${ZORB_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ZORB_GENERATED}/${ZORB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog compressed as Debian keeps them: gzip -9n, without a time stamp.
set(ZORB_COMPRESSED "")
foreach(page zorb.6 zorb-level.6)
  configure_file(res/${page}.in ${ZORB_GENERATED}/${page} @ONLY)
  list(APPEND ZORB_COMPRESSED ${ZORB_GENERATED}/${page})
endforeach()
# The changelog is NEWS.md's releases in Debian's form; the build stops when the newest is not this version.
add_custom_command(OUTPUT ${ZORB_GENERATED}/changelog
  COMMAND ${CMAKE_COMMAND} -DNEWS=${CMAKE_SOURCE_DIR}/NEWS.md -DOUT=${ZORB_GENERATED}/changelog
          -DVERSION=${PROJECT_VERSION} -DDATE=${ZORB_RELEASE_DATE} -DMAINTAINER=${ZORB_PACKAGE_CONTACT}
          -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Making the Debian changelog from NEWS.md" VERBATIM)
list(APPEND ZORB_COMPRESSED ${ZORB_GENERATED}/changelog)
set(ZORB_COMPRESSED_GZ "")
foreach(file IN LISTS ZORB_COMPRESSED)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
  list(APPEND ZORB_COMPRESSED_GZ ${file}.gz)
endforeach()
add_custom_target(zorb-compressed-docs ALL DEPENDS ${ZORB_COMPRESSED_GZ})
install(FILES ${ZORB_GENERATED}/zorb.6.gz ${ZORB_GENERATED}/zorb-level.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licences of all that is installed (zorb's own, and stb_image's and the glyph atlas's, compiled in), in Debian's
# machine-readable form, and the changes.
install(FILES res/copyright ${ZORB_GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian keeps the programs of its games in /usr/games: the package asks for that (package.cmake). The
# way from there to the data folder is the same as from bin.
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  install(CODE [[
    if(ZORB_INSTALL_GAMES_DIR)
      file(RENAME "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games")
    endif()
  ]])
endif()
