# version.cmake -- the version, kept in one place: project() in CMakeLists.txt. What each build takes of it:
#
#   PROJECT_VERSION        the version as released ("0.1"): the package, the metainfo, the manual pages
#   ZORB_VERSION           that and the commit it was built from ("0.1 (git 1a2b3c4)"): --version, the page
#   ZORB_VERSION_NUMBERS   the version as four numbers with commas ("0,1,0,0"): a Windows version resource
#   ZORB_RELEASE_DATE      the day the version was released (below)
#   ZORB_SOURCE_DATE_EPOCH the time of that commit, in seconds: the times inside the zips (SOURCE_DATE_EPOCH
#                          from the environment when it is set, as for any reproducible build)
#
# The commit is what `git describe` says of a checkout, or what `git archive` wrote into
# cmake/source_commit.txt (export-subst in .gitattributes) for a tree unpacked from a source archive.
set(ZORB_VERSION ${PROJECT_VERSION})
set(ZORB_GIT_DESCRIBE "")
set(ZORB_COMMIT_TIME "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE ZORB_GIT_DESCRIBE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE ZORB_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A new commit (or another branch) configures again, so that --version never names an older commit.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --symbolic-full-name HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE ZORB_GIT_BRANCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  foreach(ref HEAD ${ZORB_GIT_BRANCH})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${ref}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE ref_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    cmake_path(ABSOLUTE_PATH ref_file BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    # (A branch packed by git gc has no file of its own until its next commit.)
    if(EXISTS ${ref_file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ref_file})
    endif()
  endforeach()
else()
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/source_commit.txt ZORB_SOURCE_COMMIT REGEX "^[0-9a-f]+ [0-9]+$")
  if(ZORB_SOURCE_COMMIT)
    string(REPLACE " " ";" ZORB_SOURCE_COMMIT "${ZORB_SOURCE_COMMIT}")
    list(GET ZORB_SOURCE_COMMIT 0 ZORB_GIT_DESCRIBE)
    list(GET ZORB_SOURCE_COMMIT 1 ZORB_COMMIT_TIME)
  endif()
endif()
if(ZORB_GIT_DESCRIBE)
  string(APPEND ZORB_VERSION " (git ${ZORB_GIT_DESCRIBE})")
endif()

string(REPLACE "." ";" ZORB_VERSION_NUMBERS "${PROJECT_VERSION}")
list(LENGTH ZORB_VERSION_NUMBERS count)
while(count LESS 4)
  list(APPEND ZORB_VERSION_NUMBERS 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN ZORB_VERSION_NUMBERS "," ZORB_VERSION_NUMBERS)

# The day the version in project() was released: the manual pages and the metainfo carry it. Change
# both together, with the release's heading in NEWS.md, from which the Debian changelog is made.
set(ZORB_RELEASE_DATE 2026-12-15)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ZORB_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
elseif(ZORB_COMMIT_TIME)
  set(ZORB_SOURCE_DATE_EPOCH ${ZORB_COMMIT_TIME})
else()
  # Neither a checkout nor an archive: midnight (UTC) of the release's day, counted as in days_from_civil.
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${ZORB_RELEASE_DATE}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(year ${CMAKE_MATCH_1})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR days "${year} / 400 * 146097 + (${year} % 400) * 365 + (${year} % 400) / 4 - (${year} % 400) / 100 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
  math(EXPR ZORB_SOURCE_DATE_EPOCH "${days} * 86400")
endif()

# What tools/release.sh reads of this build: the version its files are named by.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/version.txt CONTENT "${PROJECT_VERSION}\n")
