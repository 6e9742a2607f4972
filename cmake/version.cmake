# version.cmake -- ZORB_VERSION: the project's version and, when built from a git checkout, what
# `git describe` says of it (taken when CMake configures the build).
set(ZORB_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE ZORB_GIT_DESCRIBE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE ZORB_GIT_RESULT)
  if(ZORB_GIT_RESULT EQUAL 0 AND ZORB_GIT_DESCRIBE)
    string(APPEND ZORB_VERSION " (git ${ZORB_GIT_DESCRIBE})")
  endif()
endif()

# The day the version in project() was released: the manual pages and the metainfo carry it. Change
# both together, with the release's heading in NEWS.md, from which the Debian changelog is made.
set(ZORB_RELEASE_DATE 2026-12-15)
