option(DINO_FUZZ "Build the libFuzzer targets of fuzz/ (clang only; address and undefined sanitizers)" OFF)
if(DINO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DINO_FUZZ needs clang (libFuzzer); configure with CXX=clang++")
  endif()
  # Every library is instrumented for coverage; only the targets link the fuzzer's main, so
  # the test programs of the same tree link and run as they do without it.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
