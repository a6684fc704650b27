# Precompiled headers. Most of the compile time of a file goes into reading
# the same heavy headers (Qt Widgets, nlohmann/json, QCoro, GoogleTest); with
# GCC they are compiled once and every library and test reuses the result.
#
# GCC takes a precompiled header only where every macro defined while it was
# built is defined the same way. It is therefore built by a target of its own
# that defines only what every target defines; the module macros that targets
# add (QT_WIDGETS_LIB and the like) are read by none of its headers. Other
# compilers (clang for the fuzzing build, MSVC) build without it.
option(TARNIX_PCH "Reuse precompiled headers (GCC only)" ON)
set(TARNIX_USE_PCH OFF)
if(TARNIX_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(TARNIX_USE_PCH ON)
  # Threads are on for every file, so the header and its users agree on them.
  add_compile_options(-pthread)
  add_link_options(-pthread)
  # ccache caches a compilation that uses a precompiled header only when told
  # to look past the header's defines and time stamps.
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
endif()

# tarnix_pch_host(<name> HEADER <file> INCLUDES_FROM <targets...> DEFINES <macros...>)
# A target that only builds the precompiled header; others reuse it.
function(tarnix_pch_host name)
  cmake_parse_arguments(ARG "" "HEADER" "INCLUDES_FROM;DEFINES" ${ARGN})
  set(stub ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Builds the precompiled header of ${name}.\n")
  add_library(${name} STATIC ${stub})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  foreach(from IN LISTS ARG_INCLUDES_FROM)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${from},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  # The same warning options as its users: -Wpedantic, for one, changes
  # which macros the compiler predefines.
  tarnix_apply_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADER})
endfunction()

# Makes <target> reuse <host>'s precompiled header (when they are on).
function(tarnix_use_pch target host)
  if(TARNIX_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${host})
    # A header GCC cannot take only slows the build down: never fail it.
    target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  endif()
endfunction()
