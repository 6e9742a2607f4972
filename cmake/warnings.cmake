# warnings.cmake -- the compiler warnings for zorb's own targets, and -Werror when asked for.
#
# Only targets defined in this source tree get them: third-party code built alongside (GoogleTest's
# sources in the Windows build) keeps its own flags. -Werror is for the test command, where a new
# warning must stop the change; a player's build never fails on a compiler's opinion.

option(ZORB_WERROR "Treat warnings as errors (./test.sh turns it on)" OFF)

# Gives every compiled target defined in DIRECTORY, and in its subdirectories that are zorb's own, the
# warning flags.
function(zorb_add_warnings_in DIRECTORY)
  get_property(targets DIRECTORY ${DIRECTORY} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ZORB_WERROR}>:-Werror>)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${DIRECTORY} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    # Fetched or unpacked third-party sources live in the build folder, which may lie in the source tree.
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${subdirectory} NORMALIZE in_source)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${subdirectory} NORMALIZE in_build)
    if(in_source AND NOT in_build)
      zorb_add_warnings_in(${subdirectory})
    endif()
  endforeach()
endfunction()
