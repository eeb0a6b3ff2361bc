# The TILES_FUZZ switch: builds the libFuzzer targets of fuzz/ with clang, every
# library instrumented for coverage and checked by the address and
# undefined-behaviour sanitizers. Loaded into the main project as its
# CMAKE_PROJECT_INCLUDE (fuzz/run does this), so the normal build never sees it.
option(TILES_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)
if(NOT TILES_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TILES_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
# Asserts stay on: bad data that reaches one is a finding.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -UNDEBUG
                    -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan_ignorelist.txt)
# GCC 12's -Wall, which the tree is built with, leaves this one out; seen, not fatal.
add_compile_options(-Wno-error=overloaded-virtual)
add_link_options(-fsanitize=address,undefined)
# Read once the main project has made its targets and settings.
set(TILES_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${TILES_FUZZ_DIR}/targets.cmake)
