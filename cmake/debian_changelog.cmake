# debian_changelog.cmake -- the Debian package's changelog, made from NEWS.md at build time:
#
#   cmake -DNEWS=NEWS.md -DOUT=changelog -DVERSION=0.1 -DDATE=2026-12-15 -DMAINTAINER="NAME <MAIL>"
#         -P debian_changelog.cmake
#
# Each release of NEWS.md ("## VERSION (YYYY-MM-DD)", newest first) becomes one entry: its "### ..." groups
# as lines of their own, its "- ..." items as "* ..." items, wrapped to 78 columns, without Markdown's marks.
# "## Unreleased" is left out: it has no version yet. The newest release must be VERSION of DATE, the
# project's own, so that the package and its changelog cannot disagree; otherwise nothing is written.
cmake_minimum_required(VERSION 3.25)

foreach(name NEWS OUT VERSION DATE MAINTAINER)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${name}=...")
  endif()
endforeach()

# The day of the week and month names of an RFC 5322 date, for YYYY-MM-DD (Sakamoto's method).
function(rfc_date iso out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${iso}")
  if(NOT matched)
    message(FATAL_ERROR "NEWS.md: \"${iso}\" is no date of the form YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Markdown's marks off a line of text: `code`, **strong**, [text](link) (its brackets set aside as <open>
# and <close>, as below).
function(plain_text text out)
  string(REGEX REPLACE "<open>([^<]*)<close>\\([^)]*\\)" "\\1" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REPLACE "**" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends text to the variable named target, wrapped to 78 columns: the first line begins with first, the
# others with rest.
function(append_wrapped target first rest text)
  plain_text("${text}" text)
  string(REGEX MATCHALL "[^ ]+" words "${text}")
  set(result "${${target}}")
  set(line "${first}")
  set(line_has_words FALSE)
  foreach(word IN LISTS words)
    # Measured as written: each mark set aside is one character.
    string(REGEX REPLACE "<(semicolon|open|close)>" "x" measured "${line} ${word}")
    string(LENGTH "${measured}" length)
    if(line_has_words AND length GREATER 78)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    elseif(line_has_words)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_words TRUE)
  endforeach()
  string(APPEND result "${line}\n")
  set(${target} "${result}" PARENT_SCOPE)
endfunction()

file(READ "${NEWS}" news)
# One list item a line: the characters that a CMake list treats as its own are set aside until the
# changelog is written.
string(REPLACE ";" "<semicolon>" news "${news}")
string(REPLACE "[" "<open>" news "${news}")
string(REPLACE "]" "<close>" news "${news}")
string(REPLACE "\n" ";" lines "${news}")

set(changelog "")
set(entry "")       # the entry being made, without its trailer
set(in_release FALSE)
set(item "")        # the item or paragraph being gathered, over its continuation lines
set(item_first "")
set(releases 0)

macro(finish_item)
  if(NOT item STREQUAL "")
    append_wrapped(entry "${item_first}" "    " "${item}")
    set(item "")
  endif()
endmacro()

macro(finish_release)
  finish_item()
  if(in_release)
    string(APPEND changelog "${entry}\n -- ${MAINTAINER}  ${release_date}\n")
    set(in_release FALSE)
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    finish_release()
    if(line MATCHES "^## Unreleased")
      continue()
    endif()
    if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~-]*) \\(([0-9-]+)\\)$")
      message(FATAL_ERROR "NEWS.md: \"${line}\" is neither \"## Unreleased\" nor \"## VERSION (YYYY-MM-DD)\"")
    endif()
    set(release_version ${CMAKE_MATCH_1})
    set(release_iso ${CMAKE_MATCH_2})
    if(releases EQUAL 0 AND NOT (release_version STREQUAL VERSION AND release_iso STREQUAL DATE))
      message(FATAL_ERROR "NEWS.md: its newest release is ${release_version} of ${release_iso}, the project's "
                          "is ${VERSION} of ${DATE} (CMakeLists.txt's project(), cmake/version.cmake's "
                          "ZORB_RELEASE_DATE): make them agree")
    endif()
    rfc_date(${release_iso} release_date)
    if(releases GREATER 0)
      string(APPEND changelog "\n")
    endif()
    math(EXPR releases "${releases} + 1")
    set(entry "zorb (${release_version}) unstable; urgency=medium\n\n")
    set(in_release TRUE)
  elseif(NOT in_release)
    continue()  # the file's title and introduction, and what is not released yet
  elseif(line MATCHES "^### (.*)$")
    finish_item()
    set(group "${CMAKE_MATCH_1}")
    if(NOT entry MATCHES "\n\n$")
      string(APPEND entry "\n")
    endif()
    append_wrapped(entry "  " "  " "${group}:")
  elseif(line MATCHES "^- (.*)$")
    finish_item()
    set(item "${CMAKE_MATCH_1}")
    set(item_first "  * ")
  elseif(line MATCHES "^[ ]+(.*)$" AND NOT item STREQUAL "")
    string(APPEND item " ${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    finish_item()
  else()
    # A paragraph of its own, such as a release's one-line summary: an item like the others.
    if(item STREQUAL "")
      set(item "${line}")
      set(item_first "  * ")
    else()
      string(APPEND item " ${line}")
    endif()
  endif()
endforeach()
finish_release()

if(releases EQUAL 0)
  message(FATAL_ERROR "NEWS.md holds no release (\"## VERSION (YYYY-MM-DD)\"): the package needs one for ${VERSION}")
endif()
string(REPLACE "<semicolon>" ";" changelog "${changelog}")
string(REPLACE "<open>" "[" changelog "${changelog}")
string(REPLACE "<close>" "]" changelog "${changelog}")
file(WRITE "${OUT}.new" "${changelog}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
