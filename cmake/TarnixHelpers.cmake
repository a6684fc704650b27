# Shared build helpers. Every folder of src/ that holds a CMakeLists.txt is one
# static library that globs its own sources, so areas build (and fail) apart.

set(TARNIX_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

function(tarnix_apply_warnings target)
  target_compile_options(${target} PRIVATE ${TARNIX_WARNINGS})
  if(TARNIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tarnix_library(<name> [LIBS <targets...>])
# Builds every .cpp/.h under the calling folder into one static library.
function(tarnix_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tarnix_apply_warnings(${name})
  tarnix_use_pch(${name} tarnix_pch_common)
  tarnix_skip_pch_for_moc_file(${name})
endfunction()

# Each source file includes the meta-object code of its own header
# ("moc_<name>.cpp"), so it is compiled in the file's batch and the target's
# own moc file stays empty: loading the precompiled header for it would cost
# more than the file.
function(tarnix_skip_pch_for_moc_file target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Test code is thin glue over the libraries, which keep their optimisation;
# -Og compiles it a good deal faster than -O2 and keeps it debuggable.
set(TARNIX_TEST_OPTIMIZATION
  $<$<AND:$<CONFIG:RelWithDebInfo,Release,MinSizeRel>,$<CXX_COMPILER_ID:GNU,Clang>>:-Og>)

# Adds every immediate sub-folder of the calling folder that has a CMakeLists.txt.
function(tarnix_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tarnix_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; the shared main runs a QApplication (offscreen
# unless a display is requested) so coroutines, timers and widgets work.
function(tarnix_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarnix_test_support ${ARG_LIBS})
  tarnix_apply_warnings(${name})
  target_compile_options(${name} PRIVATE ${TARNIX_TEST_OPTIMIZATION})
  tarnix_use_pch(${name} tarnix_pch_tests)
  # A test's classes are moc'ed into the test file itself.
  tarnix_skip_pch_for_moc_file(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The test main sets the environment itself (offscreen platform, source and
  # build folders), so nothing is passed here that a list could split.
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
